#pragma once
// The packaging side of installations: the folder a user installs (and a release archive holds)
// carries the marker without which the updater never touches it.

#include <filesystem>

namespace tavrel::release {

/// Makes `folder` an installation of `program`: copies it to "bin/tavrel" and writes the marker.
/// `folder` must be missing, empty or an installation already; throws std::runtime_error when
/// it is anything else, so that no folder of the user's is ever marked.
void packageInstallation(const std::filesystem::path& program, const std::filesystem::path& folder);

/// Throws std::runtime_error unless the archive `artefact` (zip or tar.gz) unpacks to one
/// installation, as the updater requires; other files are not checked.
void checkReleaseArchive(const std::filesystem::path& artefact);

}  // namespace tavrel::release
