#pragma once
// Access tokens: three Base64url parts (header, payload, HMAC-SHA256 signature) whose payload
// carries the account id as "sub", the session as "sid" and the expiry as "exp" in seconds since
// 1970, as the client reads it. Refresh and other bearer secrets are random and stored only as
// hashes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrel::service {

/// The signing key: 32 random bytes.
using SigningKey = std::array<unsigned char, 32>;

/// Reads the key from `file`, creating it (readable by the owner only) when absent; throws
/// std::runtime_error when the file exists with the wrong size or cannot be written.
SigningKey loadOrCreateSigningKey(const std::filesystem::path& file);

/// What a valid access token says.
struct AccessClaims {
  std::string accountId;
  /// The sign-in the token belongs to (its refresh-token family), so sign-out can end just it.
  std::string sessionId;
  std::int64_t expiresAt = 0;
};

/// Issues and checks access tokens.
class AccessTokens {
 public:
  AccessTokens(SigningKey key, std::int64_t lifetimeSeconds);
  /// A token for `accountId` in session `sessionId`, valid from `now` for the lifetime.
  std::string issue(const std::string& accountId, const std::string& sessionId,
                    std::int64_t now) const;
  /// The claims of a well-signed, unexpired token; none otherwise.
  std::optional<AccessClaims> verify(const std::string& token, std::int64_t now) const;
  /// Seconds a new token lives.
  std::int64_t lifetime() const { return lifetimeSeconds; }

 private:
  std::string sign(const std::string& signedPart) const;
  SigningKey key;
  std::int64_t lifetimeSeconds;
};

/// A new random bearer secret: 32 bytes in Base64url.
std::string newSecret();
/// The SHA-256 of a secret in hex, the form secrets are stored in.
std::string secretHash(const std::string& secret);
/// Base64url (no padding) of raw bytes.
std::string base64Url(const unsigned char* bytes, std::size_t size);
/// Seconds since 1970 now.
std::int64_t unixNow();

}  // namespace tavrel::service
