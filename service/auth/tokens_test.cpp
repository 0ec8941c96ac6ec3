#include "service/auth/tokens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace tavrel::service {
namespace {

SigningKey keyOf(unsigned char fill) {
  SigningKey key;
  key.fill(fill);
  return key;
}

// A token verifies with its key until it expires, and carries what it was issued with.
TEST(AccessTokens, IssueAndVerify) {
  const AccessTokens tokens(keyOf(1), 900);
  const std::string token = tokens.issue("account-1", "session-1", 1000);
  const auto claims = tokens.verify(token, 1899);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->accountId, "account-1");
  EXPECT_EQ(claims->sessionId, "session-1");
  EXPECT_EQ(claims->expiresAt, 1900);
  EXPECT_FALSE(tokens.verify(token, 1900)) << "expired at exp";
  EXPECT_FALSE(AccessTokens(keyOf(2), 900).verify(token, 1000)) << "another key";
}

// Any change to a part, and shapes that are not three parts, are refused.
TEST(AccessTokens, RefusesAlteredTokens) {
  const AccessTokens tokens(keyOf(1), 900);
  const std::string token = tokens.issue("a", "s", 1000);
  const std::size_t dot = token.find('.');
  std::string payloadChanged = token;
  payloadChanged[dot + 3] = payloadChanged[dot + 3] == 'A' ? 'B' : 'A';
  std::string signatureChanged = token;
  signatureChanged.back() = signatureChanged.back() == 'A' ? 'B' : 'A';
  for (const std::string& bad :
       {payloadChanged, signatureChanged, token.substr(0, token.rfind('.')), std::string(),
        std::string(".."), token + "."}) {
    EXPECT_FALSE(tokens.verify(bad, 1000)) << bad;
  }
}

// The payload is the Base64url JSON the client decodes for "exp".
TEST(AccessTokens, PayloadIsReadableJson) {
  const std::string token = AccessTokens(keyOf(1), 60).issue("a", "s", 100);
  const std::size_t first = token.find('.');
  const std::string payload = token.substr(first + 1, token.rfind('.') - first - 1);
  EXPECT_EQ(payload.find_first_of("+/="), std::string::npos);
  const std::string json = R"({"exp":160,"iat":100,"sid":"s","sub":"a"})";
  EXPECT_EQ(base64Url(reinterpret_cast<const unsigned char*>(json.data()), json.size()), payload);
}

// The key file is made once, private, and read back the same; a damaged one is refused.
TEST(SigningKeyFile, CreatedPrivateAndReused) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavrel-key-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "signing.key";
  const SigningKey first = loadOrCreateSigningKey(file);
  EXPECT_EQ(loadOrCreateSigningKey(file), first);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  std::ofstream(file, std::ios::app) << "x";
  EXPECT_THROW(loadOrCreateSigningKey(file), std::runtime_error);
  std::filesystem::remove_all(folder);
}

// Secrets are random and stored as a SHA-256 hex digest.
TEST(Secrets, RandomAndHashed) {
  const std::string a = newSecret();
  EXPECT_EQ(a.size(), 43u);
  EXPECT_NE(a, newSecret());
  EXPECT_EQ(secretHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace tavrel::service
