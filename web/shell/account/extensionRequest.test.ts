import { describe, expect, it } from "vitest";
import { deniedRedirect, isRedirectForRequest, parseExtensionRequest } from "./extensionRequest";

const ID = "abcdefghijklmnopabcdefghijklmnop";
const VALID = {
  client_id: `chrome-extension:${ID}`,
  redirect_uri: `https://${ID}.chromiumapp.org/oauth2`,
  code_challenge: "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
  code_challenge_method: "S256",
  state: "0123456789abcdef",
};

function params(overrides: Partial<Record<keyof typeof VALID, string | null>>) {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries({ ...VALID, ...overrides })) {
    if (value !== null) query.set(name, value);
  }
  return query;
}

describe("parseExtensionRequest", () => {
  // Proves a complete request is accepted as it came.
  it("accepts a valid request", () => {
    expect(parseExtensionRequest(params({}))).toEqual(VALID);
  });

  // Proves every malformed part makes the whole request invalid.
  it.each([
    ["a port", { redirect_uri: `https://${ID}.chromiumapp.org:8443/oauth2` }],
    ["the default port written out", { redirect_uri: `https://${ID}.chromiumapp.org:443/oauth2` }],
    ["a state of 15 characters", { state: "0123456789abcde" }],
    ["no state", { state: null }],
    ["http", { redirect_uri: `http://${ID}.chromiumapp.org/oauth2` }],
    ["a user", { redirect_uri: `https://me@${ID}.chromiumapp.org/oauth2` }],
    ["a query", { redirect_uri: `https://${ID}.chromiumapp.org/oauth2?x=1` }],
    ["an empty query", { redirect_uri: `https://${ID}.chromiumapp.org/oauth2?` }],
    ["a fragment", { redirect_uri: `https://${ID}.chromiumapp.org/oauth2#f` }],
    ["another path", { redirect_uri: `https://${ID}.chromiumapp.org/oauth2/x` }],
    ["another domain", { redirect_uri: `https://${ID}.chromiumapp.org.evil.example/oauth2` }],
    ["a sub-domain", { redirect_uri: `https://x.${ID}.chromiumapp.org/oauth2` }],
    ["a letter after p", { redirect_uri: `https://${ID.slice(0, 31)}q.chromiumapp.org/oauth2` }],
    ["31 letters", { redirect_uri: `https://${ID.slice(1)}.chromiumapp.org/oauth2` }],
    ["a client id of another extension", { client_id: `chrome-extension:${"b".repeat(32)}` }],
    ["a client id in origin form", { client_id: `chrome-extension://${ID}` }],
    ["the plain method", { code_challenge_method: "plain" }],
    ["a challenge of 42 characters", { code_challenge: "x".repeat(42) }],
    ["no redirect", { redirect_uri: null }],
  ])("refuses %s", (_name, overrides) => {
    expect(parseExtensionRequest(params(overrides))).toBeNull();
  });
});

describe("redirects", () => {
  // Proves "Hủy" returns access_denied with the state to the extension's own address.
  it("builds the denial address", () => {
    expect(deniedRedirect(VALID)).toBe(
      `https://${ID}.chromiumapp.org/oauth2?error=access_denied&state=0123456789abcdef`,
    );
  });

  // Proves only a redirect back to the requesting extension is followed.
  it.each([
    [`https://${ID}.chromiumapp.org/oauth2?code=c&state=s`, true],
    [`https://${"b".repeat(32)}.chromiumapp.org/oauth2?code=c`, false],
    ["https://evil.example/oauth2?code=c", false],
    ["not an address", false],
  ])("%s is followed: %s", (address, followed) => {
    expect(isRedirectForRequest(address, VALID)).toBe(followed);
  });
});
