// The updater settings of this build, alone in their file: the test build of the app links its
// own definition instead (tests/updater), and a static library's member is taken only when no
// other definition is linked.
#include "host/build_settings.h"
#include "host/updater_setup.h"

namespace tavrel {

UpdaterSettings buildUpdaterSettings() {
  UpdaterSettings settings;
  settings.appVersion = build::appVersion;
  settings.manifestURL = build::updateManifestURL;
  settings.publicKey = build::updaterPublicKeyPem;
  return settings;
}

}  // namespace tavrel
