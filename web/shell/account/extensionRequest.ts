// Validation of the browser extension's authorisation request. Only a Chromium extension's own
// sign-in redirect address may receive a code, and only with a PKCE challenge and a state.
import type { ExtensionAuthorizeRequest } from "@/api/extension";

/** The redirect domain Chromium browsers give extensions for sign-in. */
export const EXTENSION_REDIRECT_DOMAIN = "chromiumapp.org";

const EXTENSION_ID = /^[a-p]{32}$/;
const MIN_CHALLENGE_LENGTH = 43;
const MIN_STATE_LENGTH = 16;

function extensionIdOf(redirectUri: string): string | null {
  // A query or fragment marker is refused even when empty, which URL parsing would hide.
  if (redirectUri.includes("?") || redirectUri.includes("#")) return null;
  let url: URL;
  try {
    url = new URL(redirectUri);
  } catch {
    return null;
  }
  if (url.protocol !== "https:" || url.username !== "" || url.password !== "") return null;
  if (url.port !== "" || /:\d*$/.test(redirectUri.split("/")[2] ?? "")) return null;
  if (url.pathname !== "/oauth2") return null;
  const suffix = `.${EXTENSION_REDIRECT_DOMAIN}`;
  if (!url.hostname.endsWith(suffix)) return null;
  const id = url.hostname.slice(0, -suffix.length);
  return EXTENSION_ID.test(id) ? id : null;
}

/** The request read from the page address, or null when any part of it is not acceptable. */
export function parseExtensionRequest(
  params: Pick<URLSearchParams, "get">,
): ExtensionAuthorizeRequest | null {
  const request: ExtensionAuthorizeRequest = {
    client_id: params.get("client_id") ?? "",
    redirect_uri: params.get("redirect_uri") ?? "",
    code_challenge: params.get("code_challenge") ?? "",
    code_challenge_method: params.get("code_challenge_method") ?? "",
    state: params.get("state") ?? "",
  };
  const id = extensionIdOf(request.redirect_uri);
  if (id === null || request.client_id !== `chrome-extension:${id}`) return null;
  if (request.code_challenge_method !== "S256") return null;
  if (request.code_challenge.length < MIN_CHALLENGE_LENGTH) return null;
  if (request.state.length < MIN_STATE_LENGTH) return null;
  return request;
}

/** The address that tells the extension the user declined. */
export function deniedRedirect(request: ExtensionAuthorizeRequest): string {
  const url = new URL(request.redirect_uri);
  url.searchParams.set("error", "access_denied");
  url.searchParams.set("state", request.state);
  return url.toString();
}

/**
 * Whether the backend's `redirect_url` returns to the request's own redirect address, so that the
 * code can only ever reach the extension that asked for it.
 */
export function isRedirectForRequest(
  redirectUrl: string,
  request: ExtensionAuthorizeRequest,
): boolean {
  try {
    const target = new URL(redirectUrl);
    const expected = new URL(request.redirect_uri);
    return target.origin === expected.origin && target.pathname === expected.pathname;
  } catch {
    return false;
  }
}
