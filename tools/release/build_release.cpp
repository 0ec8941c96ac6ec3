#include "tools/release/build_release.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <stdexcept>

#include "tools/release/whole_file.h"
#include "updater/version.h"

extern char** environ;

namespace tavrel::release {
namespace {

namespace fs = std::filesystem;

// The "NAME:TYPE=VALUE" entries of a CMake cache.
std::map<std::string, std::string> readCache(const fs::path& cache) {
  std::ifstream in(cache);
  if (!in) throw std::runtime_error(cache.string() + " is missing: is this a build folder?");
  std::map<std::string, std::string> entries;
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':'), equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '/' || colon == std::string::npos ||
        equals == std::string::npos || colon > equals) {
      continue;
    }
    entries[line.substr(0, colon)] = line.substr(equals + 1);
  }
  return entries;
}

// Runs a program found on PATH and waits for it; throws unless it exits 0.
void runProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(arguments[0] + " failed");
  }
}

}  // namespace

BuildFolder readBuildFolder(const fs::path& folder) {
  const auto cache = readCache(folder / "CMakeCache.txt");
  const auto value = [&](const std::string& name) {
    const auto found = cache.find(name);
    return found == cache.end() ? std::string() : found->second;
  };
  BuildFolder build{folder, value("appVersion"), ""};
  if (!updater::isValidVersion(build.version)) {
    throw std::runtime_error("the build's appVersion \"" + build.version +
                             "\" is not a version the updater can order");
  }
  const std::string key = value("updaterPublicKey");
  if (key.empty()) {
    throw std::runtime_error(
        "the build trusts no release key (updaterPublicKey is empty), so "
        "its app could never update");
  }
  build.publicKeyPem = readAll(key);
  return build;
}

std::string tarballName(const std::string& version) {
  return "Tavrel-" + version + "-linux-amd64.tar.gz";
}

void packTarball(const fs::path& installation, const fs::path& tarball) {
  runProgram({"tar", "--owner=0", "--group=0", "--numeric-owner", "-C",
              installation.parent_path().string(), "-czf", tarball.string(),
              installation.filename().string()});
}

void makeDebianPackages(const BuildFolder& build, const fs::path& out) {
  runProgram(
      {"cpack", "--config", (build.folder / "CPackConfig.cmake").string(), "-B", out.string()});
  fs::remove_all(out / "_CPack_Packages");
}

}  // namespace tavrel::release
