#include "host/update_controller.h"

#include <gtest/gtest.h>

#include "updater/error.h"

namespace tavrel {
namespace {

using updater::ErrorKind;
using updater::ReleaseRecord;
using updater::UpdateError;

http::Response call(updateController& updates, const std::string& operation,
                    const char* header = "1") {
  http::Request request;
  request.method = "POST";
  request.path = "/desktop-api/update/" + operation;
  if (header) request.headers.set("X-Tavrel-Desktop", header);
  http::Response response;
  updates.ServeHTTP(response, request);
  return response;
}

ReleaseRecord release(const std::string& version,
                      nlohmann::json metadata = nlohmann::json::object()) {
  ReleaseRecord r;
  r.version = version;
  r.notes = "Notes of " + version;
  r.metadata = std::move(metadata);
  return r;
}

std::string stateBody(bool busy, const std::string& ready) {
  return std::string("{\"busy\":") + (busy ? "true" : "false") + ",\"ready\":" + ready +
         ",\"version\":\"1.0.9\"}\n";
}

const std::string ready110 = R"({"version":"1.1.0","notes":"Notes of 1.1.0","mandatory":false})";

// Proves the request table: every operation and condition gives its status and body.
TEST(UpdateAPI, AnswersEachOperationAsTheTableSays) {
  struct Case {
    const char* what;
    std::function<void(updateController&)> setUp;
    std::string operation;
    int status;
    std::string body;
  };
  const auto failing = [](updateController& u) {
    u.check = []() -> std::optional<ReleaseRecord> { throw UpdateError("boom"); };
  };
  const std::vector<Case> cases{
      {"fresh state", [](updateController&) {}, "state", 200, stateBody(false, "null")},
      {"check with the updater off", [](updateController&) {}, "check", 503, "updater off\n"},
      {"restart with the updater off", [](updateController&) {}, "restart", 409, "no update\n"},
      {"check while a download runs",
       [](updateController& u) {
         u.check = []() -> std::optional<ReleaseRecord> {
           throw UpdateError("updater: download already in progress", ErrorKind::downloadInProgress)
               .wrapped("wrapped: ");
         };
       },
       "check", 200, stateBody(true, "null")},
      {"check that fails", failing, "check", 502, "check failed\n"},
      {"check that finds nothing",
       [](updateController& u) { u.check = [] { return std::optional<ReleaseRecord>(); }; },
       "check", 200, stateBody(false, "null")},
      {"check that finds a release",
       [](updateController& u) { u.check = [] { return std::optional(release("1.1.0")); }; },
       "check", 200, stateBody(false, ready110)},
      {"mandatory as a boolean",
       [](updateController& u) {
         u.check = [] { return std::optional(release("1.1.0", {{"mandatory", true}})); };
       },
       "check", 200,
       stateBody(false, R"({"version":"1.1.0","notes":"Notes of 1.1.0","mandatory":true})")},
      {"mandatory as a string",
       [](updateController& u) {
         u.check = [] { return std::optional(release("1.1.0", {{"mandatory", "true"}})); };
       },
       "check", 200, stateBody(false, ready110)},
      {"restart before a release", [](updateController& u) { u.restart = [] {}; }, "restart", 409,
       "no update\n"},
      {"restart that fails",
       [](updateController& u) {
         u.setReady(release("1.1.0"));
         u.restart = [] { throw UpdateError("no installer"); };
       },
       "restart", 500, "restart failed\n"},
      {"restart that succeeds",
       [](updateController& u) {
         u.setReady(release("1.1.0"));
         u.restart = [] {};
       },
       "restart", 200, stateBody(false, ready110)},
      {"unknown operation", [](updateController&) {}, "install", 404, "404 page not found\n"},
      {"operation with a trailing slash", [](updateController&) {}, "state/", 404,
       "404 page not found\n"},
      {"empty operation", [](updateController&) {}, "", 404, "404 page not found\n"},
  };
  for (const auto& c : cases) {
    updateController updates("1.0.9");
    c.setUp(updates);
    ::testing::internal::CaptureStderr();
    const http::Response response = call(updates, c.operation);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(response.status(), c.status) << c.what;
    EXPECT_EQ(response.body(), c.body) << c.what;
    EXPECT_EQ(response.headers().get("Content-Type"),
              c.status == 200 ? "application/json" : "text/plain; charset=utf-8")
        << c.what;
    if (c.status != 200) {
      EXPECT_EQ(response.headers().get("X-Content-Type-Options"), "nosniff") << c.what;
    }
  }
}

// Proves requests without the exact desktop header are refused before anything runs.
TEST(UpdateAPI, RefusesRequestsWithoutTheDesktopHeader) {
  for (const char* header : {static_cast<const char*>(nullptr), "0", "true", "1 ", ""}) {
    updateController updates("1.0.9");
    bool checked = false;
    updates.check = [&] {
      checked = true;
      return std::optional<ReleaseRecord>();
    };
    const http::Response response = call(updates, "check", header);
    EXPECT_EQ(response.status(), 403);
    EXPECT_EQ(response.body(), "forbidden\n");
    EXPECT_FALSE(checked);
  }
}

// Proves a ready release short-circuits "check", and failures leave it in place.
TEST(UpdateAPI, KeepsTheReadyRelease) {
  updateController updates("1.0.9");
  int checks = 0;
  updates.check = [&]() -> std::optional<ReleaseRecord> {
    ++checks;
    if (checks == 1) throw UpdateError("offline");
    return release("1.1.0");
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(call(updates, "check").status(), 502);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(" update check failed: offline\n"), std::string::npos) << log;
  EXPECT_EQ(call(updates, "check").body(), stateBody(false, ready110));
  EXPECT_EQ(call(updates, "check").body(), stateBody(false, ready110));
  EXPECT_EQ(checks, 2) << "no check runs once a release is ready";

  updates.restart = [] { throw UpdateError("installer missing"); };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(call(updates, "restart").status(), 500);
  EXPECT_NE(
      ::testing::internal::GetCapturedStderr().find(" update restart failed: installer missing\n"),
      std::string::npos);
  EXPECT_EQ(call(updates, "state").body(), stateBody(false, ready110));
}

// Proves setReady ignores a release without a version and lets a later release replace an
// earlier one.
TEST(UpdateAPI, SetReadyKeepsTheLatestRelease) {
  updateController updates("1.0.9");
  updates.setReady(release(""));
  EXPECT_FALSE(updates.readyRelease().has_value());
  updates.setReady(release("1.1.0"));
  updates.setReady(release("1.2.0", {{"mandatory", true}}));
  const auto ready = updates.readyRelease();
  ASSERT_TRUE(ready.has_value());
  EXPECT_EQ(ready->version, "1.2.0");
  EXPECT_EQ(ready->notes, "Notes of 1.2.0");
  EXPECT_TRUE(ready->mandatory);
}

}  // namespace
}  // namespace tavrel
