#pragma once
// The close codes the live sockets end with.

namespace tavrel::service {

/// The meeting ended, or the socket was replaced by its own tab's newer one.
inline constexpr int closeNormal = 1000;
/// The request's text (its query) is not UTF-8.
inline constexpr int closeInvalidPayload = 1007;
/// The socket was refused after an "error" frame that says why.
inline constexpr int closeRefused = 1008;
/// Something failed inside the service; the log says what.
inline constexpr int closeInternalError = 1011;
/// The access token is missing, expired or invalid.
inline constexpr int closeInvalidToken = 4001;
/// The project or meeting does not exist or the user may not use it.
inline constexpr int closeForbidden = 4003;
/// No live socket has this path.
inline constexpr int closeNotFound = 4004;

}  // namespace tavrel::service
