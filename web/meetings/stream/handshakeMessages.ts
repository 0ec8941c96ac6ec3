// The owner handshake's own refusals. The page matches them before any other rule of error texts,
// so they live apart from the handshake, which the error rules must not load.

/** The texts of a handshake the server refused. */
export const handshakeMessages = {
  tokenExpired: "Authentication failed — token expired, please refresh the page.",
  accessDenied: "Project not found or access denied.",
} as const;
