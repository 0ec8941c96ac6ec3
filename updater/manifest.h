#pragma once
// The release manifest: its request address, its format, the choice of the artefact for this
// platform and the release record that a successful check produces.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrel::updater {

/// The newest manifest format this updater reads.
inline constexpr std::int64_t supportedSchemaVersion = 1;

/// One artefact entry of a manifest, as written there.
struct ManifestArtifact {
  std::string url;            ///< absolute, or relative to the manifest URL
  std::string filename;       ///< staging name; empty means the URL's last segment
  std::string filetype;       ///< informational type; empty means the name's extension
  std::int64_t size = 0;      ///< bytes, 0 when unknown
  std::string platform;       ///< operating system; empty matches all
  std::string arch;           ///< architecture; empty matches all
  std::string digestAlgo;     ///< "sha256" (or empty) or "sha512"
  std::string digest;         ///< Base64 digest of the file
  std::string signatureAlgo;  ///< "ed25519", "ed25519ph" or "ecdsa-p256"
  std::string signature;      ///< Base64 signature of the digest bytes
};

/// The artefact's text fields beside their manifest keys, in manifest order; `Artifact` is
/// ManifestArtifact or its const form.
template <typename Artifact>
auto artifactTextFields(Artifact& a) {
  return std::array{
      std::pair{"url", &a.url},
      std::pair{"filename", &a.filename},
      std::pair{"filetype", &a.filetype},
      std::pair{"platform", &a.platform},
      std::pair{"arch", &a.arch},
      std::pair{"digestAlgo", &a.digestAlgo},
      std::pair{"digest", &a.digest},
      std::pair{"signatureAlgo", &a.signatureAlgo},
      std::pair{"signature", &a.signature},
  };
}

/// A manifest document.
struct Manifest {
  std::int64_t schemaVersion = 0;                      ///< format version, 0 when absent
  std::string version;                                 ///< release version, no prefix
  std::string channel;                                 ///< release channel
  std::string name;                                    ///< display name
  std::string notes;                                   ///< release notes
  std::string publishedAt;                             ///< RFC 3339 text as written
  std::vector<ManifestArtifact> artifacts;             ///< one per platform and architecture
  nlohmann::json metadata = nlohmann::json::object();  ///< free-form data
};

/// Reads a manifest; keys match without regard to case, unknown keys are ignored. Throws
/// std::runtime_error when the body is not a manifest.
Manifest parseManifest(std::string_view body);

/// The values sent with a manifest request.
struct ManifestQuery {
  std::string platform;  ///< the client's platform
  std::string arch;      ///< the client's architecture
  std::string version;   ///< the running version
  std::string channel;   ///< the client's channel, may be empty
};

/// The manifest URL with each "{{name}}" placeholder filled in, or the value added as a query
/// parameter; the query is then written in key order.
std::string manifestRequestURL(const std::string& manifestURL, const ManifestQuery& query);

/// The first artefact whose platform and architecture are empty or match the client's, with
/// the usual aliases ("macos" for "darwin", "x86_64" for "amd64", ...); none when no entry fits.
std::optional<ManifestArtifact> selectArtifact(const std::vector<ManifestArtifact>& artifacts,
                                               std::string_view platform, std::string_view arch);

/// `reference` resolved against `base`; throws std::runtime_error when it is not a valid URL
/// or its scheme is not "http" or "https".
std::string resolveArtifactURL(const std::string& base, const std::string& reference);

/// The decoded last path segment of `url`, without its query.
std::string lastPathSegment(const std::string& url);

/// The verification part of a release.
struct Verification {
  std::string digestAlgo;     ///< lower case, may be empty
  std::string digest;         ///< Base64 with padding, may be empty
  std::string signatureAlgo;  ///< lower case, may be empty
  std::string signature;      ///< Base64 with padding, may be empty
};

/// The artefact part of a release: what is downloaded and staged.
struct ReleaseArtifact {
  std::string filename;   ///< staging name
  std::string filetype;   ///< informational type
  std::int64_t size = 0;  ///< bytes, 0 when unknown
  std::string platform;   ///< the client's platform
  std::string arch;       ///< the client's architecture
};

/// A release found by a check; its JSON form is the payload of the updater's release events.
struct ReleaseRecord {
  std::string version;                                 ///< the manifest's version
  std::string channel;                                 ///< the manifest's channel
  std::string name;                                    ///< display name
  std::string notes;                                   ///< release notes
  std::string publishedAt;                             ///< RFC 3339, or the zero time
  ReleaseArtifact artifact;                            ///< what to download
  std::optional<Verification> verification;            ///< none when neither digest nor signature
  nlohmann::json metadata = nlohmann::json::object();  ///< manifest metadata plus the URL
  std::string provider;                                ///< the release source's name

  /// The resolved artefact URL, kept in the metadata.
  std::string artifactURL() const;
  /// The JSON form with its keys in the documented order.
  nlohmann::ordered_json toJson() const;
  /// Reads the JSON form back; throws nlohmann::json::exception on a wrong shape.
  static ReleaseRecord fromJson(const nlohmann::json& json);
};

/// The metadata key that holds the resolved artefact URL.
inline constexpr const char* artifactURLKey = "endpoint.artifact.url";

/// The record of `manifest` with the chosen `entry` at `resolvedURL` for the client's platform
/// and architecture. Throws std::runtime_error on bad digest or signature fields.
ReleaseRecord makeReleaseRecord(const Manifest& manifest, const ManifestArtifact& entry,
                                const std::string& resolvedURL, const std::string& platform,
                                const std::string& arch, const std::string& provider);

}  // namespace tavrel::updater
