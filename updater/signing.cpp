/*
 * Produces the signed entry of a release: a file is streamed through a digest, the digest is
 * signed with a PEM key, and both end up as Base64 in a manifest entry that can be written as
 * JSON. signedArtifact runs this chain, and the ComputedDigest links its steps, carrying the
 * digest bytes and, for ed25519ph, the hash state. The digest must therefore be computed for the
 * same signature algorithm that later signs it.
 */
#include "updater/signing.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "updater/base64.h"
#include "updater/error.h"
#include "updater/keys.h"

namespace tavrel::updater {
namespace {

const unsigned char* bytesOf(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Writes the key into a memory BIO; as no cipher is given, the private form is unencrypted. The
// text is copied out because the buffer belongs to the BIO and is freed with it.
std::string pemOf(EVP_PKEY* key, bool isPrivate) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  const int ok =
      isPrivate ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                : PEM_write_bio_PUBKEY(bio.get(), key);
  if (ok != 1) throw UpdateError("release: cannot write a PEM key");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(length));
}

}  // namespace

KeyPair makeKeyPair(std::string_view type) {
  EVP_PKEY* raw = nullptr;
  if (type == "ed25519") raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (type == "ecdsa-p256") raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  // An unknown type leaves raw null just as a failed generation does, so this one check covers
  // both.
  if (!raw) throw UpdateError("release: cannot make a key of type \"" + std::string(type) + "\"");
  Key key(raw, EVP_PKEY_free);
  return {pemOf(key.get(), true), pemOf(key.get(), false)};
}

std::string signDigest(std::string_view privatePem, std::string_view signatureAlgo,
                       const ComputedDigest& digest) {
  Key key = readPrivateKey(privatePem);
  if (signatureAlgo == "ed25519") {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(64, '\0');
    size_t length = signature.size();
    // Ed25519 does its own hashing, so no digest type is given. The message it signs is the
    // digest's bytes, not the file.
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       bytesOf(digest.bytes), digest.bytes.size()) != 1) {
      throw UpdateError("release: ed25519 signing failed (is the key an Ed25519 key?)");
    }
    return signature;
  }
  if (signatureAlgo == "ed25519ph") {
    unsigned char seed[crypto_sign_ed25519_SEEDBYTES];
    size_t seedLength = sizeof seed;
    if (!digest.prehash || EVP_PKEY_get_raw_private_key(key.get(), seed, &seedLength) != 1) {
      throw UpdateError("release: ed25519ph needs an Ed25519 key and a SHA-512 digest");
    }
    // OpenSSL hands out the 32-byte seed, whereas libsodium signs with a 64-byte secret key, so
    // the pair is rebuilt from the seed.
    unsigned char pk[crypto_sign_ed25519_PUBLICKEYBYTES], sk[crypto_sign_ed25519_SECRETKEYBYTES];
    crypto_sign_ed25519_seed_keypair(pk, sk, seed);
    // Finishing changes the state, so a copy is used and the caller's digest stays as it was.
    crypto_sign_ed25519ph_state state = *digest.prehash;
    std::string signature(crypto_sign_ed25519_BYTES, '\0');
    crypto_sign_ed25519ph_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()),
                                       nullptr, sk);
    sodium_memzero(sk, sizeof sk);
    sodium_memzero(seed, sizeof seed);
    return signature;
  }
  if (signatureAlgo == "ecdsa-p256") {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    size_t length = 0;
    // The digest is signed as it is, without being hashed again. With a null buffer the call just
    // reports the longest signature possible.
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 ||
        EVP_PKEY_sign(ctx.get(), nullptr, &length, bytesOf(digest.bytes), digest.bytes.size()) !=
            1) {
      throw UpdateError("release: ecdsa-p256 signing failed (is the key a P-256 key?)");
    }
    std::string signature(length, '\0');
    EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                  bytesOf(digest.bytes), digest.bytes.size());
    // A DER-encoded ECDSA signature varies in length, so the unused tail is cut off.
    signature.resize(length);
    return signature;
  }
  throw UpdateError("release: unknown signature algorithm \"" + std::string(signatureAlgo) + "\"");
}

ComputedDigest digestFile(const std::string& path, std::string_view digestAlgo,
                          std::string_view signatureAlgo) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UpdateError("release: cannot read " + path);
  StreamingDigest digest(digestAlgorithmFor(digestAlgo, signatureAlgo));
  std::vector<char> buffer(1 << 16);
  // A short last block makes read fail, so gcount keeps the loop going: 100,000 bytes arrive as
  // 65,536, then 34,464, then 0, which ends it.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    digest.update(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
  }
  return digest.finish();
}

ManifestArtifact signedArtifact(const std::string& path, const std::string& url,
                                std::string_view privatePem, std::string_view digestAlgo,
                                std::string_view signatureAlgo) {
  const ComputedDigest digest = digestFile(path, digestAlgo, signatureAlgo);
  ManifestArtifact a;
  a.url = url;
  a.size = static_cast<std::int64_t>(std::filesystem::file_size(path));
  // Named from the length of the digest actually computed, not from the digestAlgo argument: 64
  // bytes is SHA-512.
  a.digestAlgo = digest.bytes.size() == 64 ? "sha512" : "sha256";
  a.digest = encodeBase64(digest.bytes);
  a.signatureAlgo = std::string(signatureAlgo);
  a.signature = encodeBase64(signDigest(privatePem, signatureAlgo, digest));
  return a;
}

nlohmann::ordered_json artifactJson(const ManifestArtifact& a) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();  // an empty entry is {}, not null
  for (const auto& [key, value] : artifactTextFields(a)) {
    if (!value->empty()) json[key] = *value;
    // The size is a number and not one of the text fields, so it is slotted in when the filetype
    // key comes by, even if filetype itself is blank. Zero counts as unset.
    if (std::string_view(key) == "filetype" && a.size != 0) json["size"] = a.size;
  }
  return json;
}

}  // namespace tavrel::updater
