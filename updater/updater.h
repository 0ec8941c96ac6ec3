#pragma once
// The self-updater: checks the release manifest, downloads, verifies and stages a newer
// release beside the installed application, and restarts into it through the installer.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "updater/bundle.h"
#include "updater/error.h"
#include "updater/http_client.h"
#include "updater/manifest.h"

namespace tavrel::updater {

/// The one release source: a manifest at a URL, for a channel.
struct ManifestSource {
  std::string url;                   ///< the manifest URL, placeholders allowed
  std::string channel;               ///< the channel sent with the request, may be empty
  std::vector<std::string> headers;  ///< extra request header lines, "Name: value"
};

/// Makes the manifest source; throws UpdateError when `url` is blank.
ManifestSource makeManifestSource(const std::string& url, const std::string& channel);

/// The updater's states.
enum class UpdaterState {
  idle,         ///< configured, nothing done
  checking,     ///< reading the manifest
  available,    ///< a newer release was found
  upToDate,     ///< no newer release
  downloading,  ///< fetching the artefact
  verifying,    ///< checking its digest and signature
  installing,   ///< staging it beside the installation
  ready,        ///< the new version is staged
  error,        ///< the last stage failed
};

/// A stage that failed, as the error event reports it.
struct StageFailure {
  std::string stage;     ///< "check", "download", "verify" or "install"
  std::string message;   ///< the error's text
  std::string provider;  ///< the release source's name
};

/// Everything the updater is configured with.
struct UpdaterConfig {
  std::string currentVersion;  ///< the running version
  ManifestSource source;       ///< where releases are found
  std::string publicKey;       ///< raw, PEM or DER key that signs releases
  std::string platform;        ///< empty: this build's platform ("linux", or "darwin" on Apple)
  std::string arch;            ///< empty: this build's architecture ("amd64" on x86-64)
  std::string channel;         ///< the updater's own channel, used when the source has none
  /// The installation folder (it must carry the installation marker); empty means the
  /// installation holding this executable.
  std::filesystem::path installation;
  /// Time for the installer to report that it is ready; 0 means 30 seconds.
  std::chrono::milliseconds installerStartLimit{0};
  HttpOptions http;  ///< HTTP client settings
  /// Delivers an event with its JSON payload ("null" when it has none) to the web views.
  std::function<void(const std::string& event, const std::string& json)> emit;
  /// Told of every failed stage, in this process.
  std::function<void(const StageFailure& failure)> onFailure;
  /// Ends the application after a successful restart hand-over.
  std::function<void()> quit;
};

/// The self-updater; every operation may be called from any thread.
class Updater {
 public:
  /// A configured updater in state "idle"; throws UpdateError on an unusable configuration,
  /// such as a missing key or an installation without its marker.
  explicit Updater(UpdaterConfig config);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  /// The current state.
  UpdaterState state() const;
  /// True while a check, download, verification or installation runs.
  bool busy() const;
  /// Looks for a newer release; none when there is no update. Throws UpdateError on failure.
  std::optional<ReleaseRecord> check(Deadline deadline);
  /// Downloads, verifies and stages the release of the last check. Throws UpdateError, of kind
  /// downloadInProgress when another download runs.
  void downloadAndInstall(Deadline deadline);
  /// Hands the staged release to the installer and quits. Throws UpdateError on failure, and
  /// then keeps the staged release for a later attempt.
  void restart();
  /// The staged bundle (or file), empty when nothing is staged.
  std::filesystem::path stagedPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrel::updater
