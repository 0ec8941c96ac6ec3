/*
 * Makes an installation folder and checks that a release archive holds one. Both functions lean on
 * updater::readInstallation, so packaging and updating share one notion of an installation:
 * packageInstallation asks it before writing into a filled folder, checkReleaseArchive after
 * unpacking into a ScratchFolder. Problems are reported by throwing.
 */
#include "tools/release/installation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "updater/bundle.h"
#include "updater/unpack.h"

namespace tavrel::release {
namespace {

namespace fs = std::filesystem;

// Relative to the installation folder. The copy goes here and the marker is made from the same
// constant, so the two agree.
constexpr const char* programInFolder = "bin/tavrel";

// A fresh folder under the system's temporary folder, removed with its content.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    std::string pattern = (fs::temp_directory_path() / "tavrel-release-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      throw std::runtime_error(std::string("cannot make a scratch folder: ") +
                               std::strerror(errno));
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error_code, a file system error does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

void packageInstallation(const fs::path& program, const fs::path& folder) {
  if (!fs::is_regular_file(program)) throw std::runtime_error("no program at " + program.string());
  if (fs::exists(folder) && !fs::is_empty(folder)) {
    updater::readInstallation(folder);  // refuses a folder that is not an installation
  }
  fs::create_directories((folder / programInFolder).parent_path());
  fs::copy_file(program, folder / programInFolder, fs::copy_options::overwrite_existing);
  // Opened after the copy, so a failed copy into a new folder leaves no marker behind.
  std::ofstream marker(folder / updater::installationMarkerName,
                       std::ios::binary | std::ios::trunc);
  if (!(marker << updater::installationMarker(programInFolder))) {
    throw std::runtime_error("cannot write the marker in " + folder.string());
  }
}

void checkReleaseArchive(const fs::path& artefact) {
  const auto kind = updater::archiveKindOf(artefact.filename().string());
  if (kind == updater::ArchiveKind::none) return;
  // Its destructor removes the unpacked files when a check below throws, too.
  const ScratchFolder scratch;
  const fs::path top = updater::unpackArchive(artefact, kind, scratch.path());
  const auto installed = updater::readInstallation(top);
  if (!fs::is_regular_file(top / installed.executable)) {
    throw std::runtime_error(artefact.string() + " has no program at " +
                             installed.executable.string());
  }
}

}  // namespace tavrel::release
