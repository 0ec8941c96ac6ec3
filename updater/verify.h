#pragma once
// Verification of a staged artefact: a signature is required, the digest must match, and the
// signature over the digest bytes must check against the built-in public key.

#include <string>
#include <string_view>

#include "updater/digest.h"
#include "updater/manifest.h"

namespace tavrel::updater {

/// Checks `verification` against the `computed` digest of the file with `publicKey` (32 raw
/// Ed25519 bytes, or a PEM or DER SubjectPublicKeyInfo). Throws UpdateError on any failure.
void verifyArtifact(const Verification& verification, const ComputedDigest& computed,
                    std::string_view publicKey);

}  // namespace tavrel::updater
