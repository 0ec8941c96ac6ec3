// Fuzzes key reading: public keys as raw bytes, PEM or DER, and private keys as PEM, with the
// verification and signing that use them.
//
// Input: the key's bytes.
//
// Checks: a key is read or refused with an UpdateError, never handed out empty; a public key
// written back as DER or PEM reads as the same key; a signature that no key made never
// verifies; a signature made with a matching private key verifies with its public key unless
// the verifier refuses the key's type.

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "updater/base64.h"
#include "updater/error.h"
#include "updater/keys.h"
#include "updater/signing.h"
#include "updater/verify.h"

namespace {

namespace up = tavrel::updater;
using tavrel::fuzz::check;

constexpr const char* algorithms[] = {"ed25519", "ed25519ph", "ecdsa-p256"};

const up::ComputedDigest& digestFor(std::string_view algorithm) {
  static const up::ComputedDigest sha256 = up::digestOf(up::DigestAlgorithm::sha256, "artefact");
  static const up::ComputedDigest prehashed =
      up::digestOf(up::DigestAlgorithm::sha512WithPrehash, "artefact");
  return algorithm == "ed25519ph" ? prehashed : sha256;
}

std::optional<up::Key> readPublic(std::string_view bytes) {
  try {
    up::Key key = up::readPublicKey(bytes);
    check(key != nullptr, "a public key read is never empty");
    return key;
  } catch (const up::UpdateError&) {
    return std::nullopt;
  }
}

std::string derOf(EVP_PKEY* key) {
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key, &der);
  check(length > 0, "a key read can be written as DER");
  std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return out;
}

std::string pemOf(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  check(PEM_write_bio_PUBKEY(bio.get(), key) == 1, "a key read can be written as PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

void checkSameKeyBack(EVP_PKEY* key, const std::string& written, std::string_view form) {
  const auto again = readPublic(written);
  check(again.has_value(), std::string("a key written as ") + std::string(form) + " reads back");
  check(EVP_PKEY_eq(key, again->get()) == 1,
        std::string("a key written as ") + std::string(form) + " reads as the same key");
}

// A signature of 64 bytes of 0x5a: no key made it for this digest.
void checkForgeryRefused(std::string_view publicKey) {
  for (const char* algorithm : algorithms) {
    const up::Verification forged{"", "", algorithm, up::encodeBase64(std::string(64, 'Z'))};
    try {
      up::verifyArtifact(forged, digestFor(algorithm), publicKey);
      check(false, std::string("a forged ") + algorithm + " signature verified");
    } catch (const up::UpdateError&) {
    }
  }
}

void checkPrivateKey(std::string_view pem) {
  std::optional<up::Key> key;
  try {
    key = up::readPrivateKey(pem);
  } catch (const up::UpdateError&) {
    return;
  }
  check(*key != nullptr, "a private key read is never empty");
  // A damaged file can pair a private part with a foreign public part; OpenSSL reads it as it
  // is, and no signature made with it can verify, so only matching pairs are signed with.
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> pair(
      EVP_PKEY_CTX_new(key->get(), nullptr), EVP_PKEY_CTX_free);
  if (!pair || EVP_PKEY_pairwise_check(pair.get()) != 1) return;
  const std::string publicPem = pemOf(key->get());
  for (const char* algorithm : algorithms) {
    std::string signature;
    try {
      signature = up::signDigest(pem, algorithm, digestFor(algorithm));
    } catch (const up::UpdateError&) {
      continue;  // the key does not sign this way
    }
    const up::Verification made{"", "", algorithm, up::encodeBase64(signature)};
    try {
      up::verifyArtifact(made, digestFor(algorithm), publicPem);
    } catch (const up::UpdateError& e) {
      check(std::string_view(e.what()).find(" needs ") != std::string_view::npos,
            std::string("a ") + algorithm + " signature fails with its own key: " + e.what());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tavrel::fuzz::asText(data, size);
  if (const auto key = readPublic(bytes)) {
    checkSameKeyBack(key->get(), derOf(key->get()), "DER");
    checkSameKeyBack(key->get(), pemOf(key->get()), "PEM");
  }
  checkForgeryRefused(bytes);
  checkPrivateKey(bytes);
  return 0;
}
