#pragma once
// A release made from one build folder: the signed tarball the updater installs, with its entry
// in the manifest, and the Debian packages, side by side in one output folder.

#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::release {

/// What a build folder holds for its release, read from its CMake cache.
struct BuildFolder {
  std::filesystem::path folder;
  std::string version;       ///< appVersion
  std::string publicKeyPem;  ///< the release key its updater trusts (updaterPublicKey)
};

/// Reads the release settings of the build in `folder`. Throws std::runtime_error when it has
/// no CMake cache, when its version is not one the updater can order, or when it trusts no
/// release key (its app could never update).
BuildFolder readBuildFolder(const std::filesystem::path& folder);

/// The tarball of `version`: "Tavrel-VERSION-linux-amd64.tar.gz".
std::string tarballName(const std::string& version);

/// Packs the installation folder `installation` into the tar.gz `tarball`, as its one top-level
/// entry.
void packTarball(const std::filesystem::path& installation, const std::filesystem::path& tarball);

/// Runs the build's CPack into `out`, which then holds tavrel_VERSION_amd64.deb and
/// tavrel-service_VERSION_amd64.deb.
void makeDebianPackages(const BuildFolder& build, const std::filesystem::path& out);

}  // namespace tavrel::release
