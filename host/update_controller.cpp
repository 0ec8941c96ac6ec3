#include "host/update_controller.h"

#include <exception>

#include "host/log.h"
#include "updater/error.h"

namespace tavrel {
namespace {

constexpr std::string_view prefix = "/desktop-api/update/";

void fail(http::Response& response, int status, std::string_view message) {
  response.headers().set("Content-Type", "text/plain; charset=utf-8");
  response.headers().set("X-Content-Type-Options", "nosniff");
  response.writeHeader(status);
  response.write(std::string(message) + "\n");
}

}  // namespace

updateController::updateController(std::string version) : version_(std::move(version)) {}

std::optional<updateRelease> updateController::readyRelease() const {
  std::lock_guard lock(mu);
  return ready;
}

void updateController::setReady(const nlohmann::json& payload) {
  updater::ReleaseRecord release;
  try {
    release = updater::ReleaseRecord::fromJson(nlohmann::json::parse(payload.dump()));
  } catch (const std::exception&) {
    return;  // not a release record
  }
  if (release.version.empty()) return;
  const auto flag = release.metadata.find("mandatory");
  const bool mandatory = flag != release.metadata.end() && flag->is_boolean() && flag->get<bool>();
  std::lock_guard lock(mu);
  ready = updateRelease{release.version, release.notes, mandatory};
}

void updateController::reply(http::Response& response, bool busy) const {
  nlohmann::ordered_json state;
  state["busy"] = busy;
  // A busy reply reports no release, whatever an event may have set meanwhile.
  if (const auto release = busy ? std::nullopt : readyRelease()) {
    state["ready"] = {{"version", release->version},
                      {"notes", release->notes},
                      {"mandatory", release->mandatory}};
  } else {
    state["ready"] = nullptr;
  }
  state["version"] = version_;
  response.headers().set("Content-Type", "application/json");
  response.writeHeader(200);
  response.write(state.dump() + "\n");
}

void updateController::ServeHTTP(http::Response& response, const http::Request& request) {
  if (request.headers.get("X-Tavrel-Desktop") != "1") {
    fail(response, 403, "forbidden");
    return;
  }
  const bool isReady = readyRelease().has_value();
  const std::string_view path = request.path;
  const std::string_view operation =
      path.starts_with(prefix) ? path.substr(prefix.size()) : std::string_view("");

  if (operation == "state") {
    reply(response, false);
  } else if (operation == "check") {
    if (!isReady) {
      if (!check) return fail(response, 503, "updater off");
      std::optional<updater::ReleaseRecord> release;
      try {
        release = check();
      } catch (const updater::UpdateError& e) {
        if (e.kind() == updater::ErrorKind::downloadInProgress) return reply(response, true);
        logLine(std::string("update check failed: ") + e.what());
        return fail(response, 502, "check failed");
      } catch (const std::exception& e) {
        logLine(std::string("update check failed: ") + e.what());
        return fail(response, 502, "check failed");
      }
      if (release) setReady(release->toJson());
    }
    reply(response, false);
  } else if (operation == "restart") {
    if (!isReady || !restart) return fail(response, 409, "no update");
    try {
      restart();
    } catch (const std::exception& e) {
      logLine(std::string("update restart failed: ") + e.what());
      return fail(response, 500, "restart failed");
    }
    reply(response, false);
  } else {
    fail(response, 404, "404 page not found");
  }
}

}  // namespace tavrel
