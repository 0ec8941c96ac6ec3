#pragma once
// Where the installed application lives: the bundle folder that an update replaces, and the
// path of the program's executable inside it.

#include <filesystem>

namespace tavrel::updater {

/// The installed application as the updater sees it.
struct InstalledApp {
  std::filesystem::path bundle;      ///< the folder that is replaced as a whole
  std::filesystem::path executable;  ///< the program, relative to `bundle`
};

/// The path of this process's executable.
std::filesystem::path ownExecutable();

/// The bundle that holds `executable`: "X.app" for "X.app/Contents/MacOS/x", "X" for
/// "X/bin/x", else the executable's folder.
InstalledApp installedAppOf(const std::filesystem::path& executable);

}  // namespace tavrel::updater
