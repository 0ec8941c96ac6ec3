#pragma once
// Sign-in by QR code and the browser extension's consent (authorisation code with PKCE).

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds "/api/v1/auth/qr-login/..." and "/api/v1/extension/oauth/...".
void addSignInChannelRoutes(ApiRouter& router, const ServiceContext& context);

/// True for a consent request the extension may make: an https redirect to its own
/// "<32 letters a-p>.chromiumapp.org/oauth2" with nothing else in the address, the matching
/// "chrome-extension:<id>" client, method S256, a challenge of 43 to 128 Base64url characters and
/// a state of at least 16 characters.
bool isValidExtensionRequest(const std::string& clientId, const std::string& redirectUri,
                             const std::string& challenge, const std::string& method,
                             const std::string& state);

}  // namespace tavrel::service
