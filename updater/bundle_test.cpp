#include "updater/bundle.h"

#include <gtest/gtest.h>

#include "updater/error.h"
#include "updater/testing/archives.h"
#include "updater/testing/temp_folder.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;

// Proves the installation is found only through its marker, at each supported depth.
TEST(Installation, IsFoundThroughItsMarker) {
  testing::TempFolder root;
  testing::writeAppFolder(root / "Tavrel", "1.0.9");
  testing::writeFile(root / "Flat/tavrel", "#!/bin/sh\n", true);
  // The marker sits beside the program here, one folder higher for "Tavrel/bin" and two higher for
  // "X.app/Contents/MacOS", the farthest the search climbs.
  testing::writeFile(root / "Flat" / installationMarkerName, installationMarker("tavrel"));
  testing::writeFile(root / "X.app/Contents/MacOS/tavrel", "#!/bin/sh\n", true);
  testing::writeFile(root / "X.app" / installationMarkerName,
                     installationMarker("Contents/MacOS/tavrel"));
  const std::pair<fs::path, fs::path> cases[] = {
      {root / "Tavrel/bin/tavrel", root / "Tavrel"},
      {root / "Flat/tavrel", root / "Flat"},
      {root / "X.app/Contents/MacOS/tavrel", root / "X.app"},
  };
  for (const auto& [executable, bundle] : cases) {
    const InstalledApp app = installedAppOf(executable);
    EXPECT_EQ(app.bundle, bundle) << executable;
    // Joining the two parts must give back the path asked for, which shows that the program is
    // kept relative to the folder.
    EXPECT_EQ(app.bundle / app.executable, executable);
  }
}

// Proves folders that merely look like an app folder are never taken for one: a program
// copied into "~/.local/bin" or left bare in a folder, or a marker naming another program.
TEST(Installation, IsNeverGuessedFromThePath) {
  testing::TempFolder home;
  testing::writeFile(home / ".local/bin/tavrel", "#!/bin/sh\n", true);
  testing::writeFile(home / ".local/share/notes.txt", "mine");
  testing::writeFile(home / "Downloads/tavrel", "#!/bin/sh\n", true);
  testing::writeFile(home / "Other/bin/tavrel", "#!/bin/sh\n", true);
  // This marker is well formed and is found one folder above the program, but it names
  // "bin/other", so only the comparison of the two programs can refuse it.
  testing::writeFile(home / "Other" / installationMarkerName, installationMarker("bin/other"));
  for (const fs::path& executable :
       {home / ".local/bin/tavrel", home / "Downloads/tavrel", home / "Other/bin/tavrel"}) {
    try {
      installedAppOf(executable);
      // Reached only when nothing was thrown; the loop still goes on to the next path.
      ADD_FAILURE() << executable << " was taken as installed";
    } catch (const UpdateError& e) {
      EXPECT_EQ(e.what(), "updater: " + executable.string() +
                              " is not part of a Tavrel Desktop installation (no "
                              "tavrel-installation.json above it names it)");
    }
  }
}

// Proves a marker must name the product and a program inside its folder.
TEST(Installation, RefusesUnreadableMarkers) {
  // A null marker stands for no file at all. The texts are only the ends of the messages; the
  // common start is added at the comparison.
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "it has no tavrel-installation.json"},
      {"not json", "its tavrel-installation.json names no Tavrel Desktop"},
      {R"({"product":"Other","executable":"bin/tavrel"})",
       "its tavrel-installation.json names no Tavrel Desktop"},
      {R"({"product":"Tavrel Desktop"})",
       "its tavrel-installation.json names no program inside the folder"},
      {R"({"product":"Tavrel Desktop","executable":"../bin/tavrel"})",
       "its tavrel-installation.json names no program inside the folder"},
      {R"({"product":"Tavrel Desktop","executable":"/usr/bin/tavrel"})",
       "its tavrel-installation.json names no program inside the folder"},
  };
  for (const auto& [marker, reason] : cases) {
    // A fresh folder for each case keeps one marker from being seen by the next.
    testing::TempFolder root;
    fs::create_directory(root / "Tavrel");
    if (marker) testing::writeFile(root / "Tavrel" / installationMarkerName, marker);
    try {
      readInstallation(root / "Tavrel");
      ADD_FAILURE() << reason;
    } catch (const UpdateError& e) {
      EXPECT_EQ(e.what(), "updater: " + (root / "Tavrel").string() +
                              " is not a Tavrel Desktop installation: " + reason);
    }
  }
}

// Proves a system package's program is known by the package marker of its prefix, and only by
// it: a marker elsewhere, a folder in its place, or a program outside "bin" does not count.
TEST(PackageInstallation, IsKnownByThePrefixMarker) {
  struct Case {
    const char* what;
    const char* marker;  // relative to the root; nullptr: none
    bool markerIsFolder;
    const char* program;
    bool managed;
  };
  const Case cases[] = {
      {"a package's program", "usr/share/tavrel/package-managed", false, "usr/bin/tavrel", true},
      {"no marker", nullptr, false, "usr/bin/tavrel", false},
      {"a folder as marker", "usr/share/tavrel/package-managed", true, "usr/bin/tavrel", false},
      {"the marker of another prefix", "opt/share/tavrel/package-managed", false, "usr/bin/tavrel",
       false},
      {"a program outside bin", "usr/share/tavrel/package-managed", false, "usr/tavrel", false},
      {"the marker beside the program", "usr/bin/share/tavrel/package-managed", false, "usr/tavrel",
       false},
  };
  for (const auto& c : cases) {
    testing::TempFolder root;
    testing::writeFile(root / c.program, "#!/bin/sh\n", true);
    if (c.marker && c.markerIsFolder) fs::create_directories(root / c.marker);
    if (c.marker && !c.markerIsFolder) testing::writeFile(root / c.marker, "dpkg\n");
    EXPECT_EQ(isPackageManaged(root / c.program), c.managed) << c.what;
  }
}

}  // namespace
}  // namespace tavrel::updater
