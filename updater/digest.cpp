#include "updater/digest.h"

#include <openssl/evp.h>

#include <string>

#include "base/text.h"
#include "updater/error.h"

namespace tavrel::updater {
namespace {}  // namespace

// Plain digests go through OpenSSL (hardware-accelerated); the Ed25519ph case through
// libsodium's pre-hash state, whose SHA-512 is what "ed25519ph" signatures cover.
struct StreamingDigest::State {
  EVP_MD_CTX* plain = nullptr;
  crypto_sign_ed25519ph_state prehash{};
};

DigestAlgorithm digestAlgorithmFor(std::string_view digestAlgo, std::string_view signatureAlgo) {
  const std::string name = text::asciiLower(digestAlgo);
  if (text::equalsIgnoringCase(signatureAlgo, "ed25519ph"))
    return DigestAlgorithm::sha512WithPrehash;
  if (name == "sha512") return DigestAlgorithm::sha512;
  if (name.empty() || name == "sha256") return DigestAlgorithm::sha256;
  throw UpdateError("updater: unsupported digest algorithm \"" + std::string(digestAlgo) + "\"");
}

StreamingDigest::StreamingDigest(DigestAlgorithm algorithm) : state_(std::make_unique<State>()) {
  if (algorithm == DigestAlgorithm::sha512WithPrehash) {
    crypto_sign_ed25519ph_init(&state_->prehash);
    return;
  }
  state_->plain = EVP_MD_CTX_new();
  const EVP_MD* md = algorithm == DigestAlgorithm::sha256 ? EVP_sha256() : EVP_sha512();
  if (!state_->plain || EVP_DigestInit_ex(state_->plain, md, nullptr) != 1) {
    throw UpdateError("updater: cannot start the digest");
  }
}

StreamingDigest::~StreamingDigest() {
  EVP_MD_CTX_free(state_->plain);
}

void StreamingDigest::update(std::string_view bytes) {
  if (state_->plain) {
    EVP_DigestUpdate(state_->plain, bytes.data(), bytes.size());
  } else {
    crypto_sign_ed25519ph_update(
        &state_->prehash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
}

ComputedDigest StreamingDigest::finish() {
  ComputedDigest out;
  if (state_->plain) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->plain, bytes, &length);
    out.bytes.assign(reinterpret_cast<char*>(bytes), length);
    return out;
  }
  out.prehash = state_->prehash;
  crypto_hash_sha512_state copy = state_->prehash.hs;
  unsigned char bytes[crypto_hash_sha512_BYTES];
  crypto_hash_sha512_final(&copy, bytes);
  out.bytes.assign(reinterpret_cast<char*>(bytes), sizeof bytes);
  return out;
}

ComputedDigest digestOf(DigestAlgorithm algorithm, std::string_view bytes) {
  StreamingDigest digest(algorithm);
  digest.update(bytes);
  return digest.finish();
}

}  // namespace tavrel::updater
