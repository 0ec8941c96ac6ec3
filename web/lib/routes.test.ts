import { describe, expect, it } from "vitest";
import { buildSettings } from "./config";
import {
  isRecordingPath,
  isValidShareToken,
  presentationShareUrl,
  captureErrorHelpHref,
  profileHref,
  projectHref,
  publicProfileHref,
  publicRecordingUrl,
  recordingHref,
  recordingShareUrl,
  safeInternalPath,
  shareLinkToRoute,
} from "./routes";

const web = buildSettings.publicWebOrigin;

describe("detail-page builders", () => {
  // Proves ids go to the query string, empty values are dropped and values are form-encoded.
  it.each([
    ["project with tab", projectHref(7, { tab: "members" }), "/projects/detail?id=7&tab=members"],
    ["project with empty tab", projectHref(7, { tab: "" }), "/projects/detail?id=7"],
    [
      "project with null extra",
      projectHref("7", { tab: null, issue: 3 }),
      "/projects/detail?id=7&issue=3",
    ],
    ["project id needing encoding", projectHref("a b&c"), "/projects/detail?id=a+b%26c"],
    [
      "recording observed",
      recordingHref(42, { observe: true }),
      "/recordings/detail?id=42&observe=1",
    ],
    ["recording not observed", recordingHref(42, { observe: false }), "/recordings/detail?id=42"],
    ["recording without id", recordingHref(""), "/recordings/detail"],
    [
      "own profile",
      profileHref({ tab: "password", from: "/projects" }),
      "/profile?tab=password&from=%2Fprojects",
    ],
    ["own profile bare", profileHref(), "/profile"],
    [
      "public profile",
      publicProfileHref("u1", { from: "/history" }),
      "/profile/detail?id=u1&from=%2Fhistory",
    ],
    ["microphone help for a code", captureErrorHelpHref(532), "/faq?topic=mic-errors&code=532"],
  ])("%s", (_name, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe("public-origin links", () => {
  // Proves copied links name the public web origin and percent-encode the identifier.
  it("encodes the recording id and the presentation token", () => {
    expect(publicRecordingUrl("a/b c")).toBe(`${web}/recordings/a%2Fb%20c`);
    expect(presentationShareUrl("tok en")).toBe(`${web}/presentations/share/tok%20en`);
  });
});

describe("isValidShareToken", () => {
  // Proves the length limits and the allowed alphabet of share tokens.
  it.each([
    ["a", true],
    ["A-z_09", true],
    ["x".repeat(256), true],
    ["", false],
    ["x".repeat(257), false],
    ["abc.def", false],
    ["abc def", false],
    ["abc/def", false],
    ["é", false],
  ])("%j -> %s", (token, valid) => {
    expect(isValidShareToken(token)).toBe(valid);
  });
});

describe("recordingShareUrl", () => {
  // Proves the first http(s) base wins, its path is dropped, and bad tokens give "".
  it.each([
    [
      "first base",
      "tok",
      "https://a.example/x/y?q=1",
      "https://b.example",
      "https://a.example/recordings/share/tok",
    ],
    [
      "second when first is not http",
      "tok",
      "ftp://a.example",
      "http://b.example:8080/",
      "http://b.example:8080/recordings/share/tok",
    ],
    [
      "second when first is garbage",
      "tok",
      "not a url",
      "https://b.example",
      "https://b.example/recordings/share/tok",
    ],
    ["public origin when neither parses", "tok", "", null, `${web}/recordings/share/tok`],
    ["invalid token", "to.k", "https://a.example", null, ""],
    ["empty token", "", "https://a.example", null, ""],
  ])("%s", (_name, token, first, second, expected) => {
    expect(recordingShareUrl(token, first, second)).toBe(expected);
  });
});

describe("shareLinkToRoute", () => {
  // Proves only share addresses on the public origin with a valid decoded token map to a route.
  it.each([
    ["plain token", `${web}/recordings/share/abc_1-2`, "/recordings/share/detail?token=abc_1-2"],
    [
      "percent-encoded token",
      `${web}/recordings/share/ab%2Dc`,
      "/recordings/share/detail?token=ab-c",
    ],
    [
      "query and fragment ignored",
      `${web}/recordings/share/abc?x=1#y`,
      "/recordings/share/detail?token=abc",
    ],
    [
      "token of 256",
      `${web}/recordings/share/${"t".repeat(256)}`,
      `/recordings/share/detail?token=${"t".repeat(256)}`,
    ],
    ["token of 257", `${web}/recordings/share/${"t".repeat(257)}`, null],
    ["token with a dot", `${web}/recordings/share/abc.def`, null],
    ["encoded dot", `${web}/recordings/share/abc%2Edef`, null],
    ["broken escape", `${web}/recordings/share/abc%E0`, null],
    ["empty token", `${web}/recordings/share/`, null],
    ["nested path", `${web}/recordings/share/abc/def`, null],
    ["other path", `${web}/recordings/abc`, null],
    ["other origin", "https://evil.example/recordings/share/abc", null],
    ["same host, other scheme", `${web.replace("https:", "http:")}/recordings/share/abc`, null],
    ["not an address", "recordings/share/abc", null],
  ])("%s", (_name, address, expected) => {
    expect(shareLinkToRoute(address)).toBe(expected);
  });
});

describe("safeInternalPath", () => {
  // Proves redirect targets cannot leave the client's origin and safe ones pass unchanged.
  it.each([
    [
      "path with query and fragment",
      "/projects/detail?id=7#notes",
      undefined,
      "/projects/detail?id=7#notes",
    ],
    ["surrounding spaces trimmed", "  /history  ", undefined, "/history"],
    ["dot segments resolved", "/a/../profile", undefined, "/profile"],
    ["protocol-relative", "//evil.example/x", undefined, "/dashboard"],
    ["absolute with scheme", "https://evil.example/x", undefined, "/dashboard"],
    ["javascript scheme", "javascript:alert(1)", undefined, "/dashboard"],
    ["backslash", "/\\evil.example", undefined, "/dashboard"],
    ["tab hiding a second slash", "/\t/evil.example", undefined, "/dashboard"],
    ["dot segment before a second slash", "/.//evil.example/phish", undefined, "/dashboard"],
    ["encoded dot before a second slash", "/%2e//evil.example", undefined, "/dashboard"],
    ["parent segment into a second slash", "/a/..//evil.example", undefined, "/dashboard"],
    ["encoded slash stays a path", "/%2F/evil.example", undefined, "/%2F/evil.example"],
    ["relative path", "projects", undefined, "/dashboard"],
    ["empty", "", undefined, "/dashboard"],
    ["null", null, undefined, "/dashboard"],
    ["given fallback", "//evil.example", "/projects", "/projects"],
  ])("%s", (_name, value, fallback, expected) => {
    expect(safeInternalPath(value, fallback)).toBe(expected);
  });
});

describe("isRecordingPath", () => {
  // Proves meeting pages are recognised and look-alike paths are not.
  it.each([
    ["/recordings/detail", true],
    ["/recordings/share/detail", true],
    ["/recordings", false],
    ["/recordingsx/detail", false],
    ["/projects/detail", false],
  ])("%s -> %s", (path, expected) => {
    expect(isRecordingPath(path)).toBe(expected);
  });
});
