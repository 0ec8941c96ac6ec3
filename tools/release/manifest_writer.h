#pragma once
// Writes or updates a release manifest with one signed artefact.

#include <nlohmann/json.hpp>
#include <string>

#include "updater/manifest.h"

namespace tavrel::release {

/// The release-level fields a publish sets.
struct ReleaseInfo {
  std::string version;      ///< plain semantic version, no "v"
  std::string channel;      ///< e.g. "stable"
  std::string name;         ///< display name, may be empty
  std::string notes;        ///< release notes, may be empty
  std::string publishedAt;  ///< RFC 3339 time
  bool mandatory = false;   ///< written as the metadata boolean "mandatory"
};

/// `manifest` (an object, or null for a new one) updated for `info` with `artifact`: an entry
/// for the same platform and architecture is replaced, others of the same version are kept,
/// and entries of another version are dropped.
nlohmann::ordered_json updateManifest(nlohmann::ordered_json manifest, const ReleaseInfo& info,
                                      const updater::ManifestArtifact& artifact);

}  // namespace tavrel::release
