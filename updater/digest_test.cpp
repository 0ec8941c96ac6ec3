#include "updater/digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "updater/base64.h"
#include "updater/error.h"
#include "updater/verify.h"

namespace tavrel::updater {
namespace {

const unsigned char* bytesOf(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

std::string bytesFromHex(std::string_view hex) {
  std::string out(hex.size() / 2, '\0');
  size_t length = 0;
  sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(), hex.size(),
                 nullptr, &length, nullptr);
  out.resize(length);
  return out;
}

std::string patternOf(size_t size) {
  std::string out(size, '\0');
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + 7) >> 3);
  return out;
}

// The download's way: the bytes arrive in pieces.
ComputedDigest streamedPrehash(const std::string& bytes, size_t piece) {
  StreamingDigest digest(DigestAlgorithm::sha512WithPrehash);
  for (size_t at = 0; at < bytes.size(); at += piece)
    digest.update(std::string_view(bytes).substr(at, piece));
  return digest.finish();
}

// Libsodium reading the bytes itself, as an Ed25519ph signer or verifier on its own does.
crypto_sign_ed25519ph_state libsodiumPrehash(const std::string& bytes) {
  crypto_sign_ed25519ph_state state;
  crypto_sign_ed25519ph_init(&state);
  crypto_sign_ed25519ph_update(&state, bytesOf(bytes), bytes.size());
  return state;
}

bool libsodiumAccepts(const std::string& bytes, const std::string& signature,
                      const unsigned char* publicKey) {
  crypto_sign_ed25519ph_state state = libsodiumPrehash(bytes);
  return crypto_sign_ed25519ph_final_verify(&state, bytesOf(signature), publicKey) == 0;
}

// Proves that the SHA-512 pre-hash taken while streaming gives the same digest as SHA-512 of the
// whole file and the same Ed25519ph verdict as libsodium reading the file itself, for a valid and
// a tampered file, at sizes around SHA-512's 128-byte block and the download's pieces.
TEST(Digest, PrehashGivesLibsodiumsVerdictAtEverySize) {
  unsigned char publicKey[crypto_sign_ed25519_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_ed25519_SECRETKEYBYTES];
  crypto_sign_ed25519_keypair(publicKey, secretKey);
  const std::string rawKey(reinterpret_cast<char*>(publicKey), sizeof publicKey);

  struct Case {
    size_t size, piece;
  };
  const std::vector<Case> cases{
      {0, 16384},     {1, 16384},     {111, 16384},   {112, 16384},  {127, 16384},
      {128, 16384},   {129, 16384},   {255, 100},     {256, 100},    {16383, 16384},
      {16384, 16384}, {16385, 16384}, {65536, 16384}, {65537, 1000}, {200001, 65536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + ", pieces of " + std::to_string(c.piece));
    const std::string file = patternOf(c.size);
    const std::string tampered =
        file.empty() ? "!" : file.substr(0, file.size() - 1) + static_cast<char>(~file.back());

    crypto_sign_ed25519ph_state signer = libsodiumPrehash(file);
    std::string signature(crypto_sign_ed25519_BYTES, '\0');
    crypto_sign_ed25519ph_final_create(&signer, reinterpret_cast<unsigned char*>(signature.data()),
                                       nullptr, secretKey);

    const ComputedDigest computed = streamedPrehash(file, c.piece);
    std::string expected(crypto_hash_sha512_BYTES, '\0');
    crypto_hash_sha512(reinterpret_cast<unsigned char*>(expected.data()), bytesOf(file),
                       file.size());
    EXPECT_EQ(computed.bytes, expected);

    for (const bool valid : {true, false}) {
      const std::string& bytes = valid ? file : tampered;
      // No digest in the entry, so a tampered file reaches the signature check.
      const Verification entry{"sha512", "", "ed25519ph", encodeBase64(signature)};
      std::string failure;
      try {
        verifyArtifact(entry, streamedPrehash(bytes, c.piece), rawKey);
      } catch (const UpdateError& e) {
        failure = e.what();
      }
      EXPECT_EQ(failure.empty(), libsodiumAccepts(bytes, signature, publicKey))
          << (valid ? "valid" : "tampered");
      EXPECT_EQ(failure, valid ? "" : "updater: signature verification failed");
    }
  }
  sodium_memzero(secretKey, sizeof secretKey);
}

// Proves the streamed pre-hash checks the published Ed25519ph example of RFC 8032 (message "abc")
// and refuses it for another message.
TEST(Digest, PrehashChecksTheStandardEd25519phExample) {
  const std::string publicKey =
      bytesFromHex("ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf");
  const std::string signature = bytesFromHex(
      "98a70222f0b8121aa9d30f813d683f809e462b469c7ff87639499bb94e6dae41"
      "31f85042463c2a355a2003d062adf5aaa10b8c61e636062aaad11c2a26083406");
  const Verification entry{"sha512", "", "ed25519ph", encodeBase64(signature)};
  EXPECT_NO_THROW(verifyArtifact(entry, streamedPrehash("abc", 1), publicKey));
  EXPECT_THROW(verifyArtifact(entry, streamedPrehash("abd", 1), publicKey), UpdateError);
}

}  // namespace
}  // namespace tavrel::updater
