#pragma once
// The local update API under "/desktop-api/update/": reports the running version and the
// release that is ready to install, triggers checks and restarts into a ready release.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "base/http.h"
#include "updater/manifest.h"

namespace tavrel {

/// The release that has been downloaded, verified and staged.
struct updateRelease {
  std::string version;     ///< the release's version, no leading "v"
  std::string notes;       ///< release notes from the manifest
  bool mandatory = false;  ///< the manifest metadata's boolean "mandatory"
};

/// Serves the update API and remembers the ready release.
class updateController {
 public:
  /// Checks, downloads and installs; returns the release or none, throws on failure (an
  /// updater::UpdateError of kind downloadInProgress when a stage is already running).
  using CheckFunction = std::function<std::optional<updater::ReleaseRecord>()>;
  /// Restarts into the staged release; throws on failure.
  using RestartFunction = std::function<void()>;

  /// A controller that reports `version` as the running version.
  explicit updateController(std::string version);

  /// Serves one request whose path begins with "/desktop-api/update/".
  void ServeHTTP(http::Response& response, const http::Request& request);
  /// Makes `release` the ready one, replacing an earlier one; a release without a version is
  /// ignored.
  void setReady(const updater::ReleaseRecord& release);
  /// The ready release, if any.
  std::optional<updateRelease> readyRelease() const;

  /// Set once at start-up by startUpdater; none when the updater is off.
  CheckFunction check;
  /// Set once at start-up by startUpdater; none when the updater is off.
  RestartFunction restart;
  /// Set once at start-up by startUpdater: the package manager updates this installation (the
  /// updater is off and the state reply says so).
  bool packageManaged = false;

 private:
  void reply(http::Response& response, bool busy) const;

  const std::string appVersion;
  mutable std::mutex mu;  // guards `ready` only
  std::optional<updateRelease> ready;
};

}  // namespace tavrel
