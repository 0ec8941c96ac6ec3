#include "host/updater_setup.h"

#include <memory>
#include <thread>

#include "base/log.h"
#include "updater/bundle.h"
#include "updater/updater.h"

namespace tavrel {
namespace {

bool packageManaged(const std::filesystem::path& program) {
  try {
    return updater::isPackageManaged(program.empty() ? updater::ownExecutable() : program);
  } catch (const std::exception&) {
    return false;  // a program that cannot be found is no package's either
  }
}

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

void startUpdater(shell::Application& app, updateController& updates) {
  startUpdater(app, updates, buildUpdaterSettings());
}

void startUpdater(shell::Application& app, updateController& updates,
                  const UpdaterSettings& settings) {
  if (packageManaged(settings.program)) {
    logLine("updater off: the package manager updates this installation");
    updates.packageManaged = true;
    return;
  }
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
  config.onFailure = [](const updater::StageFailure& failure) {
    logLine("updater: {" + failure.stage + " " + failure.message + " " + failure.provider + "}");
  };
  config.quit = settings.quit ? settings.quit : quitSoon(app);
  std::shared_ptr<updater::Updater> instance;
  try {
    instance = std::make_shared<updater::Updater>(std::move(config));
  } catch (const std::exception& e) {
    logLine(std::string("updater disabled: ") + e.what());
    return;
  }

  updates.restart = [instance] { instance->restart(); };
  // The release reaches the controller once, as this function's result; the update-ready
  // event is for the web views.
  const auto deadlineLength = settings.checkDeadline;
  updates.check = [instance, deadlineLength]() -> std::optional<updater::ReleaseRecord> {
    if (instance->busy()) {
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
