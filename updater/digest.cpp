#include "updater/digest.h"

// OpenSSL's own SHA-512 context is the one whose running state can be handed to libsodium (the
// EVP interface keeps it hidden); it is deprecated but kept throughout OpenSSL 3.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>
#include <string>

#include "base/text.h"
#include "updater/error.h"

namespace tavrel::updater {
namespace {

static_assert(sizeof(SHA512_CTX::h) == sizeof(crypto_hash_sha512_state::state));
static_assert(sizeof(SHA512_CTX::u.p) == sizeof(crypto_hash_sha512_state::buf));

// The Ed25519ph state libsodium would hold after reading the same bytes: the same chaining
// values, the bit count (high word first) and the bytes of the unfinished block.
crypto_sign_ed25519ph_state prehashStateOf(const SHA512_CTX& sha) {
  crypto_sign_ed25519ph_state out{};
  std::memcpy(out.hs.state, sha.h, sizeof out.hs.state);
  out.hs.count[0] = sha.Nh;
  out.hs.count[1] = sha.Nl;
  std::memcpy(out.hs.buf, sha.u.p, sha.num);
  return out;
}

}  // namespace

// Every digest runs on OpenSSL's hardware-accelerated code; libsodium's own SHA-512 is portable
// C at about a third of the speed. For Ed25519ph the finished SHA-512 state becomes libsodium's
// pre-hash state, so that the signature is checked by libsodium against these very bytes.
struct StreamingDigest::State {
  EVP_MD_CTX* plain = nullptr;
  SHA512_CTX prehash{};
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
    if (SHA512_Init(&state_->prehash) != 1) throw UpdateError("updater: cannot start the digest");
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
    SHA512_Update(&state_->prehash, bytes.data(), bytes.size());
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
  // The digest bytes come from the handed-over state itself, so the digest check and the
  // signature check read one and the same state.
  out.prehash = prehashStateOf(state_->prehash);
  crypto_hash_sha512_state copy = out.prehash->hs;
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
