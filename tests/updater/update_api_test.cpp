// The local update API wired to a real updater by startUpdater, against a loopback HTTPS update
// server. The shell application is a small stand-in that delivers events to listeners.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>

#include "host/update_controller.h"
#include "host/updater_setup.h"
#include "updater/bundle.h"
#include "updater/events.h"
#include "updater/signing.h"
#include "updater/testing/archives.h"
#include "updater/testing/https_server.h"
#include "updater/testing/temp_folder.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
namespace up = updater;

constexpr const char* manifestPath = "/Tavrel/desktop/stable.json";

// Delivers emitted events to the listeners registered for them and notes their names; has no
// windows.
class EventOnlyApp : public shell::Application {
 public:
  shell::WindowHandle openWindow(const shell::WindowSettings&) override { return nullptr; }
  std::vector<shell::Display> displays() override { return {}; }
  void invokeSync(const std::function<void()>& work) override { work(); }
  void emit(const std::string& event, const std::string& json) override {
    std::vector<std::function<void(const std::string&)>> targets;
    {
      std::lock_guard lock(mu_);
      emitted_.push_back(event);
      auto range = listeners_.equal_range(event);
      for (auto it = range.first; it != range.second; ++it) targets.push_back(it->second);
    }
    for (const auto& listener : targets) listener(json);
  }
  void onEvent(const std::string& event,
               std::function<void(const std::string&)> listener) override {
    std::lock_guard lock(mu_);
    listeners_.emplace(event, std::move(listener));
  }
  std::optional<std::string> run() override { return std::nullopt; }
  /// How many times `event` was emitted.
  size_t countOf(const std::string& event) {
    std::lock_guard lock(mu_);
    return static_cast<size_t>(std::count(emitted_.begin(), emitted_.end(), event));
  }
  void quit() override {}

 private:
  std::mutex mu_;
  std::multimap<std::string, std::function<void(const std::string&)>> listeners_;
  std::vector<std::string> emitted_;
};

http::Response post(updateController& updates, const std::string& operation) {
  http::Request request;
  request.method = "POST";
  request.path = "/desktop-api/update/" + operation;
  request.headers.set("X-Tavrel-Desktop", "1");
  http::Response response;
  updates.ServeHTTP(response, request);
  return response;
}

class UpdateAPIOverHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    up::testing::writeAppFolder(root / "Tavrel", "1.0.9");
    const fs::path artefact = root / "Tavrel-1.1.0.zip";
    up::testing::writeArchive(artefact, up::ArchiveKind::zip,
                              up::testing::appBundleEntries("Tavrel", "1.1.0"));
    artefactBytes = up::testing::readFile(artefact);
    up::ManifestArtifact entry = up::signedArtifact(artefact.string(), "Tavrel-1.1.0.zip",
                                                    keys.privatePem, "sha256", "ed25519");
    entry.platform = "linux";
    manifest = R"({"version":"1.1.0","notes":"Faster.","metadata":{"mandatory":"true"},)"
               R"("artifacts":[)" +
               up::artifactJson(entry).dump() + "]}";
  }

  UpdaterSettings settings() {
    UpdaterSettings s;
    s.appVersion = "1.0.9";
    s.manifestURL = server.url(manifestPath);
    s.publicKey = keys.publicPem;
    s.http.caFileForTesting = server.caFile();
    s.installation = root / "Tavrel";
    s.quit = [] {};
    return s;
  }

  // Serves the artefact, first waiting for `gate` when one is given.
  void serveArtefact(std::shared_future<void> gate = {}) {
    server.routes().Get("/Tavrel/desktop/Tavrel-1.1.0.zip",
                        [this, gate](const httplib::Request&, httplib::Response& r) {
                          if (gate.valid()) {
                            entered.set_value();
                            gate.wait();
                          }
                          r.set_content(artefactBytes, "application/zip");
                        });
  }

  up::testing::HttpsServer server;
  up::testing::TempFolder root;
  up::KeyPair keys = up::makeKeyPair("ed25519");
  std::string manifest, artefactBytes;
  std::promise<void> entered;
  EventOnlyApp app;
  updateController updates{"1.0.9"};
};

const std::string readyReply =
    R"({"busy":false,"ready":{"version":"1.1.0","notes":"Faster.","mandatory":false},"version":"1.0.9"})"
    "\n";

// Proves a check downloads, verifies and stages the release, and later checks stay offline.
TEST_F(UpdateAPIOverHttps, ChecksOnceThenAnswersFromTheReadyRelease) {
  server.serve(manifestPath, 200, manifest);
  serveArtefact();
  startUpdater(app, updates, settings());
  EXPECT_EQ(post(updates, "state").body(),
            "{\"busy\":false,\"ready\":null,\"version\":\"1.0.9\"}\n");
  EXPECT_EQ(post(updates, "check").body(), readyReply);
  const size_t requests = server.requests().size();
  EXPECT_EQ(requests, 2u);
  EXPECT_EQ(post(updates, "check").body(), readyReply);
  EXPECT_EQ(server.requests().size(), requests) << "no request reaches the server";
}

// Proves the ready release comes only from the check that staged it: the update-ready event is
// for the web views, delivered once, and one arriving from elsewhere makes nothing ready.
TEST_F(UpdateAPIOverHttps, TakesTheReadyReleaseOnlyFromTheCheck) {
  server.serve(manifestPath, 200, manifest);
  serveArtefact();
  startUpdater(app, updates, settings());
  app.emit(up::events::updateReady, R"({"version":"9.9.9","notes":"stray"})");
  EXPECT_EQ(post(updates, "state").body(),
            "{\"busy\":false,\"ready\":null,\"version\":\"1.0.9\"}\n");
  EXPECT_EQ(post(updates, "check").body(), readyReply);
  EXPECT_EQ(app.countOf(up::events::updateReady), 2u) << "the stray event and the release's";
}

// Proves a check while a download runs answers busy and starts no second download.
TEST_F(UpdateAPIOverHttps, AnswersBusyWhileADownloadRuns) {
  server.serve(manifestPath, 200, manifest);
  std::promise<void> open;
  serveArtefact(open.get_future().share());
  startUpdater(app, updates, settings());
  auto first = std::async(std::launch::async, [&] { return post(updates, "check"); });
  entered.get_future().wait();
  const http::Response busy = post(updates, "check");
  EXPECT_EQ(busy.status(), 200);
  EXPECT_EQ(busy.body(), "{\"busy\":true,\"ready\":null,\"version\":\"1.0.9\"}\n");
  open.set_value();
  EXPECT_EQ(first.get().body(), readyReply);
  EXPECT_EQ(server.countOf("/Tavrel/desktop/Tavrel-1.1.0.zip"), 1u);
  EXPECT_EQ(server.countOf(manifestPath), 1u) << "the busy check never reached the server";
}

// Proves a check that outlives its deadline fails with 502 and the log names the deadline.
TEST_F(UpdateAPIOverHttps, FailsAChecksThatOutlivesItsDeadline) {
  std::promise<void> done;
  auto finished = done.get_future().share();
  server.routes().Get(manifestPath, [finished](const httplib::Request&, httplib::Response& r) {
    finished.wait_for(std::chrono::seconds(5));
    r.status = 404;
  });
  UpdaterSettings s = settings();
  s.checkDeadline = std::chrono::milliseconds(300);
  startUpdater(app, updates, s);
  ::testing::internal::CaptureStderr();
  const http::Response response = post(updates, "check");
  const std::string log = ::testing::internal::GetCapturedStderr();
  done.set_value();
  EXPECT_EQ(response.status(), 502);
  EXPECT_EQ(response.body(), "check failed\n");
  EXPECT_NE(log.find(" update check failed: updater: all providers failed: endpoint: endpoint: "
                     "fetch manifest: context deadline exceeded\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" updater: {check updater: all providers failed: "), std::string::npos) << log;
}

// Proves a refused release is logged through the error event and leaves nothing ready.
TEST_F(UpdateAPIOverHttps, LogsARefusedRelease) {
  server.serve(manifestPath, 200, manifest);
  serveArtefact();
  UpdaterSettings s = settings();
  s.publicKey = up::makeKeyPair("ed25519").publicPem;  // not the signer's key
  startUpdater(app, updates, s);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(post(updates, "check").status(), 502);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(" updater: {verify updater: signature verification failed endpoint}\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(post(updates, "restart").status(), 409);
}

// Proves the updater stays off without a version or a manifest URL.
TEST_F(UpdateAPIOverHttps, StaysOffWhenNotConfigurable) {
  struct Case {
    const char* what;
    std::function<void(UpdaterSettings&)> change;
    std::string log;
  };
  const std::vector<Case> cases{
      {"empty version", [](UpdaterSettings& s) { s.appVersion.clear(); }, ""},
      {"blank URL", [](UpdaterSettings& s) { s.manifestURL = " "; },
       " updater disabled: endpoint: manifest URL is required\n"},
      {"no key", [](UpdaterSettings& s) { s.publicKey.clear(); },
       " updater disabled: no release key\n"},
      {"installation without its marker",
       [this](UpdaterSettings& s) {
         fs::remove(root / "Tavrel" / up::installationMarkerName);
         s.installation = root / "Tavrel";
       },
       " updater disabled: updater: " + (root / "Tavrel").string() +
           " is not a Tavrel Desktop installation: it has no tavrel-installation.json\n"},
      {"program outside an installation (the test binary)",
       [](UpdaterSettings& s) { s.installation.clear(); },
       " updater disabled: updater: " + up::ownExecutable().string() +
           " is not part of a Tavrel Desktop installation (no tavrel-installation.json above "
           "it names it)\n"},
  };
  for (const auto& c : cases) {
    updateController off("1.0.9");
    UpdaterSettings s = settings();
    c.change(s);
    ::testing::internal::CaptureStderr();
    startUpdater(app, off, s);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.empty(), c.log.empty()) << c.what;
    if (!c.log.empty()) {
      EXPECT_NE(log.find(c.log), std::string::npos) << c.what << ": " << log;
    }
    EXPECT_EQ(post(off, "check").status(), 503) << c.what;
    EXPECT_EQ(post(off, "restart").status(), 409) << c.what;
    EXPECT_EQ(post(off, "state").body(), "{\"busy\":false,\"ready\":null,\"version\":\"1.0.9\"}\n");
  }
  EXPECT_TRUE(server.requests().empty());
  const std::vector<std::string> unchanged{"Tavrel",       "Tavrel-1.1.0.zip",
                                           "Tavrel/bin",   "Tavrel/bin/tavrel",
                                           "Tavrel/share", "Tavrel/share/VERSION"};
  EXPECT_EQ(up::testing::listTree(root.path()), unchanged) << "nothing is staged";
}

// Proves a program that a system package installed is left to the package manager, even in a
// marked installation with a release waiting: the state says so, nothing is checked or staged.
TEST_F(UpdateAPIOverHttps, LeavesAPackageInstallationToThePackageManager) {
  server.serve(manifestPath, 200, manifest);
  serveArtefact();
  up::testing::writeFile(root / "usr/bin/tavrel", "#!/bin/sh\n", true);
  up::testing::writeFile(root / "usr" / up::packageMarkerPath, "dpkg\n");
  UpdaterSettings s = settings();
  s.program = root / "usr/bin/tavrel";
  ::testing::internal::CaptureStderr();
  startUpdater(app, updates, s);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(" updater off: the package manager updates this installation\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(post(updates, "state").body(),
            "{\"busy\":false,\"ready\":null,\"version\":\"1.0.9\",\"packageManaged\":true}\n");
  EXPECT_EQ(post(updates, "check").status(), 503);
  EXPECT_EQ(post(updates, "restart").status(), 409);
  EXPECT_TRUE(server.requests().empty());
  const std::vector<std::string> unchanged{"Tavrel",
                                           "Tavrel-1.1.0.zip",
                                           "Tavrel/bin",
                                           "Tavrel/bin/tavrel",
                                           "Tavrel/share",
                                           "Tavrel/share/VERSION",
                                           "Tavrel/tavrel-installation.json",
                                           "usr",
                                           "usr/bin",
                                           "usr/bin/tavrel",
                                           "usr/share",
                                           "usr/share/tavrel",
                                           "usr/share/tavrel/package-managed"};
  EXPECT_EQ(up::testing::listTree(root.path()), unchanged) << "nothing is staged";
}

}  // namespace
}  // namespace tavrel
