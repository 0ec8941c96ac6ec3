#include "updater/bundle.h"

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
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

std::string installationMarker(const fs::path& executable) {
  return nlohmann::ordered_json{{"product", productName}, {"executable", executable.string()}}
             .dump() +
         "\n";
}

InstalledApp readInstallation(const fs::path& folder) {
  const fs::path marker = folder / installationMarkerName;
  const std::string refused =
      "updater: " + folder.string() + " is not a " + productName + " installation: ";
  std::ifstream in(marker, std::ios::binary);
  if (!in) throw UpdateError(refused + "it has no " + installationMarkerName);
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || json.value("product", nlohmann::json()) != productName) {
    throw UpdateError(refused + "its " + installationMarkerName + " names no " + productName);
  }
  const auto executable = json.value("executable", nlohmann::json());
  const fs::path program = executable.is_string() ? executable.get<std::string>() : "";
  const auto climbs = [&] {
    return std::any_of(program.begin(), program.end(), [](const fs::path& p) { return p == ".."; });
  };
  if (program.empty() || program.has_root_path() || climbs()) {
    throw UpdateError(refused + "its " + installationMarkerName +
                      " names no program inside the folder");
  }
  return {folder, program.lexically_normal()};
}

bool isPackageManaged(const fs::path& executable) {
  const fs::path folder = executable.parent_path();
  std::error_code error;
  return folder.filename() == "bin" &&
         fs::is_regular_file(folder.parent_path() / packageMarkerPath, error);
}

InstalledApp installedAppOf(const fs::path& executable) {
  fs::path folder = executable.parent_path();
  for (int level = 0; level < 3 && !folder.empty(); ++level, folder = folder.parent_path()) {
    if (!fs::exists(folder / installationMarkerName)) continue;
    const InstalledApp app = readInstallation(folder);
    std::error_code error;
    if (fs::equivalent(app.bundle / app.executable, executable, error)) return app;
  }
  throw UpdateError("updater: " + executable.string() + " is not part of a " + productName +
                    " installation (no " + installationMarkerName + " above it names it)");
}

}  // namespace tavrel::updater
