import { describe, expect, it } from "vitest";
import { qrImageUrl } from "./qrImage";

describe("QR image", () => {
  // Proves the real library draws the code with the size and colours asked for.
  it("renders an SVG image with the given width and colours", async () => {
    const url = await qrImageUrl("https://tavrel.app/recordings/share/abc", {
      width: 220,
      margin: 1,
      errorCorrectionLevel: "M",
      color: { dark: "#0f172a", light: "#ffffff" },
    });
    const svg = decodeURIComponent(url.replace("data:image/svg+xml;charset=utf-8,", ""));
    expect(svg).toContain('width="220"');
    expect(svg).toContain('stroke="#0f172a"');
    expect(svg).toContain('fill="#ffffff"');
  });
});
