#pragma once
// The publisher's side of verification: key pairs and signatures over an artefact's digest, and
// the artefact entry of a manifest. Used by the release tool and by tests that build releases.

#include <string>
#include <string_view>

#include "updater/digest.h"
#include "updater/manifest.h"

namespace tavrel::updater {

/// A key pair as PEM text.
struct KeyPair {
  std::string privatePem;  ///< PKCS#8 private key
  std::string publicPem;   ///< SubjectPublicKeyInfo public key
};

/// Makes a fresh key pair: "ed25519" (for "ed25519" and "ed25519ph") or "ecdsa-p256".
KeyPair makeKeyPair(std::string_view type);

/// Signs the `digest` of an artefact with `privatePem` under `signatureAlgo` ("ed25519",
/// "ed25519ph" or "ecdsa-p256"; the latter as an ASN.1 sequence). Returns the raw signature.
std::string signDigest(std::string_view privatePem, std::string_view signatureAlgo,
                       const ComputedDigest& digest);

/// The digest of the file at `path` for a release signed with `signatureAlgo`.
ComputedDigest digestFile(const std::string& path, std::string_view digestAlgo,
                          std::string_view signatureAlgo);

/// A signed manifest entry for the file at `path`, served from `url`.
ManifestArtifact signedArtifact(const std::string& path, const std::string& url,
                                std::string_view privatePem, std::string_view digestAlgo,
                                std::string_view signatureAlgo);

/// The JSON form of a manifest entry, empty fields left out.
nlohmann::ordered_json artifactJson(const ManifestArtifact& artifact);

}  // namespace tavrel::updater
