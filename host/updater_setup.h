#pragma once
// Start-up of the self-updater: configures it from the build settings, fills the update
// controller's check and restart functions and listens for the updater's events.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "host/update_controller.h"
#include "shell/shell.h"
#include "updater/http_client.h"

namespace tavrel {

/// What startUpdater configures the updater with.
struct UpdaterSettings {
  std::string appVersion;   ///< the running version; empty turns the updater off
  std::string manifestURL;  ///< where the manifest is fetched
  std::string publicKey;    ///< the key that signs releases (PEM); empty turns the updater off
  /// Time shared by the check and the download of one "check" request.
  std::chrono::milliseconds checkDeadline{std::chrono::seconds(600)};
  updater::HttpOptions http;           ///< HTTP limits and trust (tests add their CA)
  std::filesystem::path installation;  ///< empty: the installation holding this executable
  std::filesystem::path program;       ///< empty: this executable (for the package check)
  std::chrono::milliseconds installerStartLimit{0};  ///< 0: the updater's 30 seconds
  /// Ends the application after a restart hand-over; empty: leave the event loop's process.
  std::function<void()> quit;
};

/// The settings of this build (appVersion, updateManifestURL, updaterPublicKey).
UpdaterSettings buildUpdaterSettings();

/// Configures the updater of `app` with the build's settings and fills `updates`.
void startUpdater(shell::Application& app, updateController& updates);

/// Configures the updater of `app` with `settings` and fills `updates`. A program that a system
/// package installed is never updated by the app: `updates` only learns that it is
/// package-managed.
void startUpdater(shell::Application& app, updateController& updates,
                  const UpdaterSettings& settings);

}  // namespace tavrel
