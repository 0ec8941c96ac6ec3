/*
 * Builds the manifest for one published artefact out of the previous manifest. Artefacts of the
 * same version are carried over, so a release can grow by one platform per call, while a new
 * version starts a fresh list.
 */
#include "tools/release/manifest_writer.h"

#include "updater/signing.h"

namespace tavrel::release {

nlohmann::ordered_json updateManifest(nlohmann::ordered_json manifest, const ReleaseInfo& info,
                                      const updater::ManifestArtifact& artifact) {
  // Null, as on a first publish, would make the lookups below throw.
  if (!manifest.is_object()) manifest = nlohmann::ordered_json::object();
  const bool sameVersion = manifest.value("version", "") == info.version;
  nlohmann::ordered_json artifacts = nlohmann::ordered_json::array();
  if (sameVersion && manifest.contains("artifacts") && manifest["artifacts"].is_array()) {
    for (const auto& entry : manifest["artifacts"]) {
      const bool samePlace = entry.value("platform", "") == artifact.platform &&
                             entry.value("arch", "") == artifact.arch;
      // Publishing linux/arm64 again replaces that entry and keeps linux/amd64.
      if (!samePlace) artifacts.push_back(entry);
    }
  }
  artifacts.push_back(updater::artifactJson(artifact));

  // Other metadata keys survive, even across versions; only "mandatory" is set anew.
  nlohmann::ordered_json metadata =
      manifest.contains("metadata") && manifest["metadata"].is_object()
          ? manifest["metadata"]
          : nlohmann::ordered_json::object();
  metadata["mandatory"] = info.mandatory;

  // Built from nothing, so earlier notes or a name do not linger when this publish gives none.
  nlohmann::ordered_json out;
  out["schemaVersion"] = updater::supportedSchemaVersion;
  out["version"] = info.version;
  out["channel"] = info.channel;
  if (!info.name.empty()) out["name"] = info.name;
  if (!info.notes.empty()) out["notes"] = info.notes;
  out["publishedAt"] = info.publishedAt;
  out["artifacts"] = artifacts;
  out["metadata"] = metadata;
  return out;
}

}  // namespace tavrel::release
