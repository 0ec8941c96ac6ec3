import { describe, expect, it } from "vitest";
import { buildDefaults, readBuildSettings } from "./config";

describe("readBuildSettings", () => {
  // Proves unset or blank variables fall back to the documented defaults.
  it("uses the defaults for an empty environment", () => {
    expect(readBuildSettings({})).toEqual(buildDefaults);
    expect(
      readBuildSettings({ NEXT_PUBLIC_API_ORIGIN: "  ", NEXT_PUBLIC_CLIENT_VERSION: "" }),
    ).toEqual(buildDefaults);
  });

  // Proves origins lose every trailing slash so paths can be appended safely.
  it.each([
    ["https://api.example.com/", "https://api.example.com"],
    ["https://api.example.com///", "https://api.example.com"],
    [" https://api.example.com/v ", "https://api.example.com/v"],
  ])("normalises %j", (raw, expected) => {
    const settings = readBuildSettings({
      NEXT_PUBLIC_API_ORIGIN: raw,
      NEXT_PUBLIC_STREAM_ORIGIN: raw,
      NEXT_PUBLIC_WEB_ORIGIN: raw,
    });
    expect([settings.apiOrigin, settings.streamOrigin, settings.publicWebOrigin]).toEqual([
      expected,
      expected,
      expected,
    ]);
  });

  // Proves the desktop build is the default and only explicit "off" values build the web site.
  it.each([
    [undefined, true],
    ["", true],
    ["1", true],
    ["true", true],
    ["0", false],
    ["false", false],
    [" FALSE ", false],
    ["no", false],
  ])("desktop flag %j -> %s", (flag, expected) => {
    expect(readBuildSettings({ NEXT_PUBLIC_TAVREL_DESKTOP: flag }).isDesktopApp).toBe(expected);
  });
});
