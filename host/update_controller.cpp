#include "host/update_controller.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "host/local_api.h"
#include "updater/error.h"

namespace tavrel {

updateController::updateController(std::string version) : appVersion(std::move(version)) {}

std::optional<updateRelease> updateController::readyRelease() const {
  std::lock_guard lock(mu);
  return ready;
}

// A release without a version is ignored and leaves an earlier one in place. Only a JSON boolean
// true makes it mandatory; a missing flag, the string "true" or the number 1 all count as false.
void updateController::setReady(const updater::ReleaseRecord& release) {
  if (release.version.empty()) return;
  const auto flag = release.metadata.find("mandatory");
  const bool mandatory = flag != release.metadata.end() && flag->is_boolean() && flag->get<bool>();
  std::lock_guard lock(mu);
  ready = updateRelease{release.version, release.notes, mandatory};
}

void updateController::reply(http::Response& response, bool busy) const {
  nlohmann::ordered_json state;
  state["busy"] = busy;
  // A busy reply reports no release, whatever a check may have set meanwhile.
  if (const auto release = busy ? std::nullopt : readyRelease()) {
    state["ready"] = {{"version", release->version},
                      {"notes", release->notes},
                      {"mandatory", release->mandatory}};
  } else {
    state["ready"] = nullptr;
  }
  state["version"] = appVersion;
  if (packageManaged) state["packageManaged"] = true;
  localapi::writeJsonState(response, state.dump());
}

void updateController::ServeHTTP(http::Response& response, const http::Request& request) {
  if (!localapi::admitDesktopRequest(response, request)) return;
  // Taken once, before the operation runs; reply reads the release afresh, so a check that has
  // just found one reports it.
  const bool isReady = readyRelease().has_value();
  const std::string_view operation = localapi::operationOf(request, localapi::updatePrefix);

  if (operation == "state") {
    reply(response, false);
  } else if (operation == "check") {
    // With a release already stored the check is skipped and that release is reported again, even
    // if no check callback is set.
    if (!isReady) {
      if (!check) return http::writeTextError(response, 503, "updater off");
      std::optional<updater::ReleaseRecord> release;
      try {
        release = check();
      } catch (const updater::UpdateError& e) {
        // A download already under way is a normal answer, not a failure: the client gets busy
        // true and ready null, and nothing is logged.
        if (e.kind() == updater::ErrorKind::downloadInProgress) return reply(response, true);
        logLine(std::string("update check failed: ") + e.what());
        return http::writeTextError(response, 502, "check failed");
      } catch (const std::exception& e) {
        logLine(std::string("update check failed: ") + e.what());
        return http::writeTextError(response, 502, "check failed");
      }
      // Finding nothing is no error either; the reply then has ready null.
      if (release) setReady(*release);
    }
    reply(response, false);
  } else if (operation == "restart") {
    // Needs both a stored release and a restart callback; lacking either gives the same 409.
    if (!isReady || !restart) return http::writeTextError(response, 409, "no update");
    try {
      restart();
    } catch (const std::exception& e) {
      logLine(std::string("update restart failed: ") + e.what());
      return http::writeTextError(response, 500, "restart failed");
    }
    // Reached only when the callback returns without throwing.
    reply(response, false);
  } else {
    http::writeTextError(response, 404, "404 page not found");
  }
}

}  // namespace tavrel
