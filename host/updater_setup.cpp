#include "host/updater_setup.h"

#include <memory>
#include <thread>

#include "base/log.h"
#include "host/build_settings.h"
#include "updater/events.h"
#include "updater/updater.h"

namespace tavrel {
namespace {

// Lets the restart reply reach the web view, then ends the event loop.
std::function<void()> quitSoon(shell::Application& app) {
  return [&app] {
    std::thread([&app] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      app.quit();
    }).detach();
  };
}

}  // namespace

UpdaterSettings buildUpdaterSettings() {
  UpdaterSettings settings;
  settings.appVersion = build::appVersion;
  settings.manifestURL = build::updateManifestURL;
  settings.publicKey = build::updaterPublicKeyPem;
  return settings;
}

void startUpdater(shell::Application& app, updateController& updates) {
  startUpdater(app, updates, buildUpdaterSettings());
}

void startUpdater(shell::Application& app, updateController& updates,
                  const UpdaterSettings& settings) {
  if (settings.appVersion.empty()) return;
  updater::UpdaterConfig config;
  try {
    config.source = updater::makeManifestSource(settings.manifestURL, "stable");
  } catch (const std::exception& e) {
    logLine(std::string("updater disabled: ") + e.what());
    return;
  }
  // A build without a release key trusts nothing rather than a key of the tests.
  if (settings.publicKey.empty()) {
    logLine("updater disabled: no release key");
    return;
  }
  config.currentVersion = settings.appVersion;
  config.publicKey = settings.publicKey;
  config.http = settings.http;
  config.installation = settings.installation;
  config.installerStartLimit = settings.installerStartLimit;
  config.emit = [&app](const std::string& event, const std::string& json) {
    app.emit(event, json);
  };
  config.quit = settings.quit ? settings.quit : quitSoon(app);
  std::shared_ptr<updater::Updater> instance;
  try {
    instance = std::make_shared<updater::Updater>(std::move(config));
  } catch (const std::exception& e) {
    logLine(std::string("updater disabled: ") + e.what());
    return;
  }

  app.onEvent(updater::events::updateReady, [&updates](const std::string& json) {
    const auto payload = nlohmann::json::parse(json, nullptr, false);
    if (!payload.is_discarded()) updates.setReady(payload);
  });
  app.onEvent(updater::events::error, [](const std::string& json) {
    const auto record = nlohmann::json::parse(json, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return;
    logLine("updater: {" + record.value("stage", "") + " " + record.value("message", "") + " " +
            record.value("provider", "") + "}");
  });

  updates.restart = [instance] { instance->restart(); };
  const auto deadlineLength = settings.checkDeadline;
  updates.check = [instance, deadlineLength]() -> std::optional<updater::ReleaseRecord> {
    const std::string state = instance->state();
    if (state == "checking" || state == "downloading" || state == "verifying" ||
        state == "installing") {
      throw updater::UpdateError(updater::downloadInProgressMessage,
                                 updater::ErrorKind::downloadInProgress);
    }
    const auto deadline = std::chrono::steady_clock::now() + deadlineLength;
    auto release = instance->check(deadline);
    if (!release) return std::nullopt;
    instance->downloadAndInstall(deadline);
    return release;
  };
}

}  // namespace tavrel
