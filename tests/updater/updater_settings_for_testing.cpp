// The updater settings of the app's test build: the test key, and the manifest address and the
// update server's certificate from the environment, so that a test serves releases from a
// loopback port of its choosing. Only the test build links this file; the app keeps the
// settings it was built with.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/build_settings.h"
#include "host/updater_setup.h"

namespace tavrel {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string testKey() {
  std::ifstream in(TEST_PUBLIC_KEY, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + TEST_PUBLIC_KEY);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

UpdaterSettings buildUpdaterSettings() {
  UpdaterSettings settings;
  settings.appVersion = build::appVersion;
  settings.manifestURL = variable("TAVREL_UPDATE_MANIFEST_FOR_TESTING");
  settings.publicKey = testKey();
  settings.http.caFileForTesting = variable("TAVREL_UPDATE_CA_FOR_TESTING");
  return settings;
}

}  // namespace tavrel
