#pragma once
// The digest of a downloaded artefact, taken while it streams in. For "ed25519ph" signatures the
// SHA-512 state is kept so that the signature can be checked against that very pre-hash.

#include <sodium.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::updater {

/// The digest functions a release may name.
enum class DigestAlgorithm {
  sha256,             ///< SHA-256
  sha512,             ///< SHA-512
  sha512WithPrehash,  ///< SHA-512 that also keeps the Ed25519ph pre-hash state
};

/// The digest a release asks for: SHA-512 with the pre-hash for any "ed25519ph" signature, else
/// SHA-512 for "sha512" and SHA-256 for "sha256" or an empty name. Throws UpdateError for any
/// other name.
DigestAlgorithm digestAlgorithmFor(std::string_view digestAlgo, std::string_view signatureAlgo);

/// A finished digest.
struct ComputedDigest {
  std::string bytes;  ///< 32 bytes for SHA-256, 64 for SHA-512
  /// The SHA-512 pre-hash state of the same bytes, for Ed25519ph; none otherwise.
  std::optional<crypto_sign_ed25519ph_state> prehash;
};

/// Feeds bytes into a digest as they arrive.
class StreamingDigest {
 public:
  /// A digest of `algorithm`.
  explicit StreamingDigest(DigestAlgorithm algorithm);
  ~StreamingDigest();
  StreamingDigest(const StreamingDigest&) = delete;
  StreamingDigest& operator=(const StreamingDigest&) = delete;
  /// Adds `bytes`.
  void update(std::string_view bytes);
  /// Ends the digest; call once.
  ComputedDigest finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// The digest of `bytes` in one go.
ComputedDigest digestOf(DigestAlgorithm algorithm, std::string_view bytes);

}  // namespace tavrel::updater
