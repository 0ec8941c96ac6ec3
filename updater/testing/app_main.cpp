// A stand-in for the installed program in end-to-end install tests. Like the real program it
// runs the installer when started in installer mode. Otherwise it notes its launch (the version
// in "../share/VERSION" beside its folder, and its arguments) in the file named by
// TAVREL_TEST_LAUNCHES, and with the argument "update" it runs a whole update of the
// installation holding it: check, download, verify, stage and restart.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "updater/installer.h"
#include "updater/testing/temp_folder.h"
#include "updater/updater.h"

namespace {

namespace updater = tavrel::updater;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int update(const std::string& version) {
  updater::UpdaterConfig config;
  config.currentVersion = version;
  config.source = updater::makeManifestSource(variable("TAVREL_TEST_MANIFEST"), "stable");
  config.publicKey = updater::testing::readFile(variable("TAVREL_TEST_KEY"));
  config.http.caFileForTesting = variable("TAVREL_TEST_CA");
  config.quit = [] { std::exit(0); };
  updater::Updater instance(config);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  if (!instance.check(deadline)) {
    std::cerr << "no update\n";
    return 3;
  }
  instance.downloadAndInstall(deadline);
  instance.restart();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = updater::runInstallerIfRequested()) return *status;
  try {
    const auto folder = updater::ownExecutable().parent_path().parent_path();
    std::string version = updater::testing::readFile(folder / "share/VERSION");
    while (!version.empty() && version.back() == '\n') version.pop_back();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (const std::string launches = variable("TAVREL_TEST_LAUNCHES"); !launches.empty()) {
      std::ofstream(launches, std::ios::app) << version << (mode.empty() ? "" : " " + mode) << "\n";
    }
    return mode == "update" ? update(version) : 0;
  } catch (const std::exception& e) {
    std::cerr << "test app: " << e.what() << "\n";
    return 1;
  }
}
