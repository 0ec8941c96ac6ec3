/*
 * Turns key bytes into owned OpenSSL keys. A public key is sorted by length first, then by a PEM
 * marker, with DER as the last resort; a private key is read as PEM only.
 */
#include "updater/keys.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "updater/error.h"

namespace tavrel::updater {
namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// The BIO reads the caller's memory without copying it, so `bytes` must outlive the returned
// object.
Bio memoryBio(std::string_view bytes) {
  return Bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
}

}  // namespace

Key readPublicKey(std::string_view bytes) {
  // Length alone decides here: 32 bytes are never tried as PEM or DER, whose Ed25519 form takes 44
  // bytes.
  if (bytes.size() == 32) {
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                           bytes.size()),
               EVP_PKEY_free);
  }
  // The bytes of a DER key may happen to hold the PEM marker, so DER is tried when PEM fails.
  const bool looksLikePem = bytes.find("-----BEGIN") != std::string_view::npos;
  if (looksLikePem) {
    Bio bio = memoryBio(bytes);
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (key) return key;
  }
  // d2i_PUBKEY moves the pointer it is given, so it gets a local one.
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  Key key(d2i_PUBKEY(nullptr, &data, static_cast<long>(bytes.size())), EVP_PKEY_free);
  if (key) return key;
  throw UpdateError(looksLikePem ? "updater: public key: unreadable PEM block"
                                 : "updater: public key: neither raw, PEM nor DER");
}

Key readPrivateKey(std::string_view pem) {
  Bio bio = memoryBio(pem);
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  if (!key) throw UpdateError("updater: private key: unreadable PEM block");
  return key;
}

}  // namespace tavrel::updater
