/*
 * Checks a release's computed digest and its signature against a public key, throwing UpdateError
 * on failure and returning silently on success. verifyArtifact compares digests first, then
 * decodes the signature and key and hands them to the one helper for the named algorithm. Each
 * helper checks the key type before it uses the key, so a mismatched algorithm gets its own
 * message, while cryptographic failures share the one from refuse.
 */
#include "updater/verify.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>

#include <memory>
#include <optional>

#include "updater/base64.h"
#include "updater/error.h"
#include "updater/keys.h"

namespace tavrel::updater {
namespace {

const unsigned char* bytesOf(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

[[noreturn]] void refuse() {
  throw UpdateError("updater: signature verification failed");
}

// Plain Ed25519 treats the digest bytes themselves as the message, so the file is not read again
// here.
void verifyEd25519(EVP_PKEY* key, std::string_view digest, std::string_view signature) {
  if (EVP_PKEY_get_id(key) != EVP_PKEY_ED25519)
    throw UpdateError("updater: ed25519 needs an Ed25519 public key");
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The digest type stays null because Ed25519 does its own hashing, and OpenSSL offers it only
  // through the one-shot call. Anything but 1 counts as failure, since errors can also be
  // negative.
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
      EVP_DigestVerify(ctx.get(), bytesOf(signature), signature.size(), bytesOf(digest),
                       digest.size()) != 1) {
    refuse();
  }
}

void verifyEd25519ph(EVP_PKEY* key, const ComputedDigest& computed, std::string_view signature) {
  if (EVP_PKEY_get_id(key) != EVP_PKEY_ED25519)
    throw UpdateError("updater: ed25519ph needs an Ed25519 public key");
  if (computed.bytes.size() != crypto_hash_sha512_BYTES || !computed.prehash) {
    throw UpdateError("updater: ed25519ph needs a 64-byte SHA-512 digest");
  }
  unsigned char raw[crypto_sign_ed25519_PUBLICKEYBYTES];
  size_t length = sizeof raw;
  if (EVP_PKEY_get_raw_public_key(key, raw, &length) != 1 || length != sizeof raw ||
      signature.size() != crypto_sign_ed25519_BYTES) {
    refuse();
  }
  // Finalising changes the state, so it works on a copy and leaves the caller's const digest
  // intact. Success here is 0, unlike OpenSSL's 1.
  crypto_sign_ed25519ph_state state = *computed.prehash;
  if (crypto_sign_ed25519ph_final_verify(&state, bytesOf(signature), raw) != 0) refuse();
}

// A 64-byte r||s signature becomes the ASN.1 sequence OpenSSL verifies.
std::string derSignature(std::string_view signature) {
  if (signature.size() != 64) return std::string(signature);
  std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(ECDSA_SIG_new(), ECDSA_SIG_free);
  BIGNUM* r = BN_bin2bn(bytesOf(signature), 32, nullptr);
  BIGNUM* s = BN_bin2bn(bytesOf(signature) + 32, 32, nullptr);
  // On success sig owns r and s. On failure ownership stays here, so both are freed before
  // refusing.
  if (ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    refuse();
  }
  unsigned char* der = nullptr;
  const int length = i2d_ECDSA_SIG(sig.get(), &der);
  if (length <= 0) refuse();
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(length));
  OPENSSL_free(der);
  return out;
}

void verifyEcdsaP256(EVP_PKEY* key, std::string_view digest, std::string_view signature) {
  char group[64] = {};
  if (!EVP_PKEY_is_a(key, "EC") ||
      EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                     nullptr) != 1 ||
      std::string_view(group) != "prime256v1") {
    throw UpdateError("updater: ecdsa-p256 needs a P-256 public key");
  }
  const std::string der = derSignature(signature);
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr),
                                                                  EVP_PKEY_CTX_free);
  // No digest type is set, so OpenSSL takes the bytes as already hashed. ECDSA uses the leftmost
  // 32 bytes of a 64-byte SHA-512 digest on this curve.
  if (!ctx || EVP_PKEY_verify_init(ctx.get()) != 1 ||
      EVP_PKEY_verify(ctx.get(), bytesOf(der), der.size(), bytesOf(digest), digest.size()) != 1) {
    refuse();
  }
}

}  // namespace

void verifyArtifact(const Verification& verification, const ComputedDigest& computed,
                    std::string_view publicKey) {
  if (verification.signature.empty()) {
    throw UpdateError("updater: a public key is configured, so the release must carry a signature");
  }
  // An entry may omit its digest. The signature is still checked against the computed one, so a
  // changed file fails there instead.
  if (!verification.digest.empty()) {
    const std::optional<std::string> expected = decodeBase64(verification.digest);
    // Sizes must match first, because CRYPTO_memcmp reads the same count from both buffers.
    if (!expected || expected->size() != computed.bytes.size() ||
        CRYPTO_memcmp(expected->data(), computed.bytes.data(), expected->size()) != 0) {
      throw UpdateError("updater: digest mismatch");
    }
  }
  const std::string& algorithm = verification.signatureAlgo;
  // The dispatch below has no else branch, so an unknown name must stop here or it would return
  // without any signature check.
  if (algorithm != "ed25519" && algorithm != "ed25519ph" && algorithm != "ecdsa-p256") {
    throw UpdateError("updater: unsupported signature algorithm \"" + algorithm + "\"");
  }
  const std::optional<std::string> signature = decodeBase64(verification.signature);
  if (!signature) refuse();
  Key key = readPublicKey(publicKey);
  if (algorithm == "ed25519") verifyEd25519(key.get(), computed.bytes, *signature);
  if (algorithm == "ed25519ph") verifyEd25519ph(key.get(), computed, *signature);
  if (algorithm == "ecdsa-p256") verifyEcdsaP256(key.get(), computed.bytes, *signature);
}

}  // namespace tavrel::updater
