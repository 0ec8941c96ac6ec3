#include "updater/bundle.h"

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include <system_error>

#include "updater/error.h"

namespace tavrel::updater {

namespace fs = std::filesystem;

fs::path ownExecutable() {
#ifdef __APPLE__
  char path[4096];
  uint32_t size = sizeof path;
  if (_NSGetExecutablePath(path, &size) != 0)
    throw UpdateError("updater: executable path too long");
  return fs::weakly_canonical(path);
#else
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error) throw UpdateError("updater: cannot find the executable: " + error.message());
  return path;
#endif
}

InstalledApp installedAppOf(const fs::path& executable) {
  const fs::path folder = executable.parent_path();
  fs::path bundle = folder;
  if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents" &&
      folder.parent_path().parent_path().extension() == ".app") {
    bundle = folder.parent_path().parent_path();
  } else if (folder.filename() == "bin") {
    bundle = folder.parent_path();
  }
  return {bundle, executable.lexically_relative(bundle)};
}

}  // namespace tavrel::updater
