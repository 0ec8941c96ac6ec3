// Calls of the browser extension's consent page.
import { rest } from "./rest";

/** The five values of an extension authorisation request. */
export type ExtensionAuthorizeRequest = {
  /** "chrome-extension:" followed by the extension's identifier. */
  client_id: string;
  /** Where the browser returns with the code. */
  redirect_uri: string;
  /** PKCE challenge. */
  code_challenge: string;
  /** PKCE method, always "S256". */
  code_challenge_method: string;
  /** The extension's state value. */
  state: string;
};

/** POST /api/v1/extension/oauth/authorize for the signed-in user; returns `redirect_url`. */
export async function authorizeExtension(request: ExtensionAuthorizeRequest): Promise<string> {
  const response = await rest.post<{ redirect_url: string }>(
    "/api/v1/extension/oauth/authorize",
    request,
  );
  return response.data.redirect_url;
}

/** POST /api/v1/extension/oauth/authorize-account for another account; returns `redirect_url`. */
export async function authorizeExtensionForAccount(
  request: ExtensionAuthorizeRequest,
  email: string,
  password: string,
): Promise<string> {
  const response = await rest.post<{ redirect_url: string }>(
    "/api/v1/extension/oauth/authorize-account",
    { ...request, email, password },
  );
  return response.data.redirect_url;
}
