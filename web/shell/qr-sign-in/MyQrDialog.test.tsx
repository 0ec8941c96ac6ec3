import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBackend, type RecordedRequest } from "@/api/testing/fakeBackend";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { MyQrDialog } from "./MyQrDialog";
import { secondsLeft } from "./qrCode";

// The image itself is checked below with the real library; here it names the token it encodes.
vi.mock("./qrCode", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./qrCode")>()),
  qrLoginImageUrl: async (token: string) => `data:text/plain,${token}`,
}));

async function advance(ms: number): Promise<void> {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

function qrBackend(
  pending: () => unknown[],
  lifetime: { expires_in?: unknown } = { expires_in: 5 },
): RecordedRequest[] {
  let issued = 0;
  return installFakeBackend((request) => {
    if (request.path === "/api/v1/auth/qr-login/tokens") {
      issued += 1;
      return { status: 200, data: { token: `tok${issued}`, ...lifetime } };
    }
    if (request.path === "/api/v1/auth/qr-login/pending") return { status: 200, data: pending() };
    return { status: 200 };
  });
}

describe("MyQrDialog", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  // Proves the countdown runs down and a new code replaces the old one when it reaches 0.
  it("replaces the code when its countdown ends", async () => {
    const requests = qrBackend(() => []);
    render(
      <LanguageProvider>
        <MyQrDialog open onClose={() => undefined} />
      </LanguageProvider>,
    );
    await advance(0);
    expect(screen.getByRole("img")).toHaveAttribute("src", "data:text/plain,tok1");
    expect(screen.getByText("Expires in 5s")).toBeInTheDocument();
    await advance(2000);
    expect(screen.getByText("Expires in 3s")).toBeInTheDocument();
    await advance(3000);
    expect(screen.getByRole("img")).toHaveAttribute("src", "data:text/plain,tok2");
    expect(screen.getByText("Expires in 5s")).toBeInTheDocument();
    const tokens = requests.filter((r) => r.path === "/api/v1/auth/qr-login/tokens");
    expect(tokens).toHaveLength(2);
  });

  // Proves an unusable lifetime counts down from 2 minutes instead of looping or showing NaN.
  it.each([{ expires_in: 0 }, { expires_in: -3 }, {}, { expires_in: "soon" }])(
    "falls back to 120 s for %j",
    async (lifetime) => {
      const requests = qrBackend(() => [], lifetime);
      render(
        <LanguageProvider>
          <MyQrDialog open onClose={() => undefined} />
        </LanguageProvider>,
      );
      await advance(0);
      expect(screen.getByText("Expires in 120s")).toBeInTheDocument();
      await advance(2000);
      expect(screen.getByText("Expires in 118s")).toBeInTheDocument();
      expect(requests.filter((r) => r.path === "/api/v1/auth/qr-login/tokens")).toHaveLength(1);
    },
  );

  // Proves a waiting sign-in replaces the code and "Allow" approves it and closes the dialog.
  it("shows a pending sign-in and approves it", async () => {
    let waiting: unknown[] = [];
    const requests = qrBackend(() => waiting);
    const onClose = vi.fn();
    render(
      <LanguageProvider>
        <MyQrDialog open onClose={onClose} />
      </LanguageProvider>,
    );
    await advance(3000);
    expect(screen.getByRole("img")).toBeInTheDocument();
    waiting = [{ id: 42, device: "Pixel 9", ip_address: "" }];
    await advance(3000);
    expect(screen.getByText("A device wants to sign in to your account")).toBeInTheDocument();
    expect(screen.getByText("Pixel 9")).toBeInTheDocument();
    expect(screen.getByText("-")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Allow" }));
    await advance(0);
    expect(requests.some((r) => r.path === "/api/v1/auth/qr-login/42/approve")).toBe(true);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  // Proves a failed code shows the error text and Escape asks to close.
  it("reports a failed code", async () => {
    installFakeBackend(() => ({ status: 500 }));
    const onClose = vi.fn();
    render(
      <LanguageProvider>
        <MyQrDialog open onClose={onClose} />
      </LanguageProvider>,
    );
    await advance(0);
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Could not create the QR code. Please try again.",
    );
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(onClose).toHaveBeenCalled();
  });
});

describe("qr code helpers", () => {
  // Proves the countdown rounds up and never goes below zero.
  it.each([
    [5000, 5],
    [4001, 5],
    [1, 1],
    [0, 0],
    [-2000, 0],
  ])("%i ms left shows %i s", (msLeft, seconds) => {
    expect(secondsLeft(1_000_000 + msLeft, 1_000_000)).toBe(seconds);
  });

  // Proves the real library renders an SVG image 240 pixels wide.
  it("renders an SVG image", async () => {
    const { qrLoginImageUrl: realImage } =
      await vi.importActual<typeof import("./qrCode")>("./qrCode");
    const url = await realImage("abc");
    expect(url.startsWith("data:image/svg+xml")).toBe(true);
    expect(decodeURIComponent(url)).toContain('width="240"');
  });
});
