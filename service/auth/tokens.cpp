#include "service/auth/tokens.h"

#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tavrel::service {

namespace {

std::string base64UrlText(const std::string& text) {
  return base64Url(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::optional<std::string> decodeBase64Url(const std::string& text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace

SigningKey loadOrCreateSigningKey(const std::filesystem::path& file) {
  SigningKey key{};
  if (std::filesystem::exists(file)) {
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(key.data()), key.size());
    if (in.gcount() != static_cast<std::streamsize>(key.size()) || in.peek() != EOF) {
      throw std::runtime_error("signing key " + file.string() + " is not " +
                               std::to_string(key.size()) + " bytes");
    }
    return key;
  }
  randombytes_buf(key.data(), key.size());
  const mode_t previous = umask(077);
  std::ofstream out(file, std::ios::binary);
  umask(previous);
  out.write(reinterpret_cast<const char*>(key.data()), key.size());
  if (!out.flush()) throw std::runtime_error("cannot write signing key " + file.string());
  return key;
}

AccessTokens::AccessTokens(SigningKey signingKey, std::int64_t lifetime)
    : key(signingKey), lifetimeSeconds(lifetime) {}

std::string AccessTokens::sign(const std::string& signedPart) const {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(signedPart.data()),
                         signedPart.size(), key.data());
  return base64Url(mac, sizeof mac);
}

std::string AccessTokens::issue(const std::string& accountId, const std::string& sessionId,
                                std::int64_t now) const {
  const std::string header = base64UrlText(R"({"alg":"HS256","typ":"JWT"})");
  const nlohmann::json claims = {
      {"sub", accountId}, {"sid", sessionId}, {"iat", now}, {"exp", now + lifetimeSeconds}};
  const std::string signedPart = header + "." + base64UrlText(claims.dump());
  return signedPart + "." + sign(signedPart);
}

std::optional<AccessClaims> AccessTokens::verify(const std::string& token, std::int64_t now) const {
  const std::size_t first = token.find('.');
  const std::size_t second = first == std::string::npos ? first : token.find('.', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string signedPart = token.substr(0, second);
  const std::string expected = sign(signedPart);
  const std::string given = token.substr(second + 1);
  if (given.size() != expected.size() ||
      sodium_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const auto payload = decodeBase64Url(token.substr(first + 1, second - first - 1));
  if (!payload) return std::nullopt;
  const auto claims = nlohmann::json::parse(*payload, nullptr, false);
  if (!claims.is_object() || !claims.contains("sub") || !claims["sub"].is_string() ||
      !claims.contains("sid") || !claims["sid"].is_string() || !claims.contains("exp") ||
      !claims["exp"].is_number_integer()) {
    return std::nullopt;
  }
  const std::int64_t expiresAt = claims["exp"].get<std::int64_t>();
  if (expiresAt <= now) return std::nullopt;
  return AccessClaims{claims["sub"].get<std::string>(), claims["sid"].get<std::string>(),
                      expiresAt};
}

std::string newSecret() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return base64Url(bytes, sizeof bytes);
}

std::string secretHash(const std::string& secret) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::string base64Url(const unsigned char* bytes, std::size_t size) {
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

std::int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace tavrel::service
