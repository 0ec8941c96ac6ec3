#pragma once
// Where the installed application lives. An installation is a folder that the packaging marked
// with a small file at its root naming the product and the program inside it. Only such a
// folder is ever replaced, kept as ".bak" or removed: a guess from the executable's path could
// take "~/.local" for the app of "~/.local/bin/tavrel" and move it aside.

#include <filesystem>
#include <string>

namespace tavrel::updater {

/// The marker file at the root of every installation.
inline constexpr const char* installationMarkerName = "tavrel-installation.json";

/// The product that markers name.
inline constexpr const char* productName = "Tavrel Desktop";

/// The file a system package installs for its program "PREFIX/bin/x", relative to PREFIX: the
/// package manager owns that installation, so the app never updates it itself.
inline constexpr const char* packageMarkerPath = "share/tavrel/package-managed";

/// The installed application as the updater sees it.
struct InstalledApp {
  std::filesystem::path bundle;      ///< the folder that is replaced as a whole
  std::filesystem::path executable;  ///< the program, relative to `bundle`
};

/// The path of this process's executable.
std::filesystem::path ownExecutable();

/// The marker's content for an installation whose program is `executable` (relative).
std::string installationMarker(const std::filesystem::path& executable);

/// The installation rooted at `folder`, as its marker describes it. Throws UpdateError when the
/// marker is missing or unreadable, names another product, or names a program outside the
/// folder.
InstalledApp readInstallation(const std::filesystem::path& folder);

/// Whether a system package installed `executable`: it lies in a "bin" folder whose prefix
/// holds the package marker as a regular file.
bool isPackageManaged(const std::filesystem::path& executable);

/// The installation whose marker names `executable`: its folder or one of the two above it
/// ("X/bin/x", "X.app/Contents/MacOS/x"). Throws UpdateError when there is none.
InstalledApp installedAppOf(const std::filesystem::path& executable);

}  // namespace tavrel::updater
