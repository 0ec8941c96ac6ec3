#pragma once
// Public and private keys as OpenSSL objects, read from the forms releases use.

#include <openssl/evp.h>

#include <memory>
#include <string_view>

namespace tavrel::updater {

/// An owned OpenSSL key.
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

/// Reads a public key given as 32 raw Ed25519 bytes, a PEM block or DER SubjectPublicKeyInfo.
/// Throws UpdateError when it is none of these.
Key readPublicKey(std::string_view bytes);

/// Reads a PEM private key. Throws UpdateError when it is not one.
Key readPrivateKey(std::string_view pem);

}  // namespace tavrel::updater
