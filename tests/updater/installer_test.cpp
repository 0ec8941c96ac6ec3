// End-to-end installs on a throwaway installed app: the stand-in program is copied into an
// app folder, the installer runs from it as it would from the real program, and each test
// checks what is left on disk and what was relaunched.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "updater/bundle.h"
#include "updater/installer.h"
#include "updater/signing.h"
#include "updater/testing/archives.h"
#include "updater/testing/https_server.h"
#include "updater/testing/process.h"
#include "updater/testing/temp_folder.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Makes an installation at `bundle` holding the stand-in program and a VERSION file.
void makeBundle(const fs::path& bundle, const std::string& version) {
  testing::writeAppFolder(bundle, version);
  fs::copy_file(TEST_APP, bundle / "bin/tavrel", fs::copy_options::overwrite_existing);
}

int finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A throwaway installed app "Tavrel" 1.0.9 and a staged "Tavrel" 1.1.0 beside it.
class InstallerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    makeBundle(bundle, "1.0.9");
    makeBundle(staged, "1.1.0");
    ::setenv("TAVREL_TEST_LAUNCHES", launches.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("TAVREL_TEST_LAUNCHES"); }

  InstallerTask task(pid_t app) {
    InstallerTask t;
    t.appPid = app;
    t.bundle = bundle;
    t.staged = staged;
    t.executable = "bin/tavrel";
    t.log = log;
    t.swapAttempts = 3;
    t.retrySpacing = 10ms;
    return t;
  }

  // Waits until the installer has finished: its log names an outcome or it stopped itself.
  std::string waitForLog(const std::string& ending) {
    for (int i = 0; i < 400; ++i) {
      const std::string text = testing::readFile(log);
      if (text.find(ending) != std::string::npos) return text;
      std::this_thread::sleep_for(25ms);
    }
    return testing::readFile(log);
  }

  // Waits for the relaunched app to note itself; returns the launches so far.
  std::string waitForLaunch() {
    for (int i = 0; i < 400; ++i) {
      const std::string text = testing::readFile(launches);
      if (!text.empty()) return text;
      std::this_thread::sleep_for(25ms);
    }
    return "";
  }

  std::string installedVersion() { return testing::readFile(bundle / "share/VERSION"); }

  // Runs the installed program directly, as a user would after any failure.
  bool appStillStarts() {
    return finish(testing::startProcess({(bundle / "bin/tavrel").string()})) == 0;
  }

  testing::TempFolder root;
  fs::path bundle = root / "Tavrel";
  fs::path staged = root / ".Tavrel.update-test/Tavrel";
  fs::path log = root / ".Tavrel.update.log";
  fs::path launches = root / "launches.txt";
};

// Proves a good staged bundle is swapped in, the old one kept as ".bak", and the new relaunched.
TEST_F(InstallerEndToEnd, SwapsInTheNewBundleAndRelaunchesIt) {
  const pid_t app = testing::startProcess({"/bin/sleep", "0.3"});
  startInstaller(task(app), bundle / "bin/tavrel", 10s);
  finish(app);
  EXPECT_NE(waitForLog("update installed").find("update installed"), std::string::npos);
  EXPECT_EQ(waitForLaunch(), "1.1.0\n");
  EXPECT_EQ(installedVersion(), "1.1.0\n");
  EXPECT_EQ(testing::readFile(root / "Tavrel.bak/share/VERSION"), "1.0.9\n");
  EXPECT_FALSE(fs::exists(staged.parent_path())) << "the staging folder is removed";
  EXPECT_NE(testing::readFile(log).find("no system code-signature tool"), std::string::npos);
}

// Proves a failure at any step leaves the old app in place and relaunches it.
TEST_F(InstallerEndToEnd, RestoresAndRelaunchesTheOldAppWhenAStepFails) {
  struct Case {
    const char* what;
    std::function<void(InstallerTask&)> breakIt;
  };
  const std::vector<Case> cases{
      {"staged bundle without its executable",
       [&](InstallerTask&) { fs::remove(staged / "bin/tavrel"); }},
      {"staged item is a file",
       [&](InstallerTask& t) {
         t.staged = root / ".Tavrel.update-test/x.bin";
         testing::writeFile(t.staged, "x");
       }},
      {"swap refused", [](InstallerTask& t) { t.failStepForTesting = "swap"; }},
      {"backup refused", [](InstallerTask& t) { t.failStepForTesting = "backup"; }},
      {"signature refused", [](InstallerTask& t) { t.failStepForTesting = "signature"; }},
      {"new program cannot start",
       [&](InstallerTask&) { testing::writeFile(staged / "bin/tavrel", "garbage", true); }},
  };
  for (const auto& c : cases) {
    SetUp();
    fs::remove(launches);
    fs::remove(log);
    fs::remove_all(root / "Tavrel.bak");
    InstallerTask t = task(testing::startProcess({"/bin/sleep", "0.2"}));
    c.breakIt(t);
    startInstaller(t, bundle / "bin/tavrel", 10s);
    finish(t.appPid);
    EXPECT_NE(waitForLog("previous version restored").find("previous version restored"),
              std::string::npos)
        << c.what << "\n"
        << testing::readFile(log);
    EXPECT_EQ(waitForLaunch(), "1.0.9\n") << c.what;
    EXPECT_EQ(installedVersion(), "1.0.9\n") << c.what;
    EXPECT_FALSE(fs::exists(root / "Tavrel.bak")) << c.what;
    EXPECT_TRUE(appStillStarts()) << c.what;
  }
}

// Proves the installer killed between any two steps leaves a working app, old or new.
TEST_F(InstallerEndToEnd, LeavesAWorkingAppWhenKilledBetweenSteps) {
  for (const char* step : {"check", "swap", "backup", "signature"}) {
    SetUp();
    fs::remove_all(root / "Tavrel.bak");
    fs::remove(log);
    InstallerTask t = task(testing::startProcess({"/bin/sleep", "0.2"}));
    t.stopAfterStepForTesting = step;
    startInstaller(t, bundle / "bin/tavrel", 10s);
    finish(t.appPid);
    waitForLog(std::string(step) + " done");
    std::this_thread::sleep_for(100ms);  // let the kill land; only the disk state is checked
    const std::string version = installedVersion();
    EXPECT_TRUE(version == "1.0.9\n" || version == "1.1.0\n") << step << ": " << version;
    EXPECT_TRUE(appStillStarts()) << step;
    fs::remove_all(bundle);
    fs::create_directories(staged.parent_path());
  }
}

// Proves the installer gives up and relaunches the unchanged app when the app does not exit.
TEST_F(InstallerEndToEnd, GivesUpWhenTheAppDoesNotExit) {
  const pid_t app = testing::startProcess({"/bin/sleep", "30"});
  InstallerTask t = task(app);
  t.exitWait = 200ms;
  startInstaller(t, bundle / "bin/tavrel", 10s);
  EXPECT_NE(waitForLog("did not exit in time").find("did not exit in time"), std::string::npos);
  EXPECT_EQ(waitForLaunch(), "1.0.9\n");
  EXPECT_EQ(installedVersion(), "1.0.9\n");
  ::kill(app, SIGKILL);
  finish(app);
}

// Proves a start that cannot report ready is stopped and reported.
TEST_F(InstallerEndToEnd, ReportsAnInstallerThatNeverGetsReady) {
  testing::writeFile(root / "mute", "#!/bin/sh\nexec sleep 30\n", true);
  try {
    startInstaller(task(::getpid()), root / "mute", 300ms);
    FAIL() << "a mute installer was taken as ready";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("did not report ready"), std::string::npos) << e.what();
  }
}

// Proves the whole path: the installed program finds a signed release on a loopback HTTPS
// server, stages it, hands over to the installer and quits; the new version starts.
TEST_F(InstallerEndToEnd, UpdatesTheInstalledProgramFromAnHttpsServer) {
  testing::HttpsServer server;
  const KeyPair keys = makeKeyPair("ed25519");
  testing::writeFile(root / "key.pem", keys.publicPem);
  const fs::path artefact = root / "Tavrel-1.1.0-linux-amd64.tar.gz";
  auto entries = testing::appBundleEntries("Tavrel", "1.1.0");
  for (auto& entry : entries) {
    if (entry.name == "Tavrel/bin/tavrel") entry.content = testing::readFile(TEST_APP);
  }
  testing::writeArchive(artefact, ArchiveKind::tarGzip, entries);
  server.serveFile("/Tavrel/desktop/Tavrel-1.1.0-linux-amd64.tar.gz", artefact);
  ManifestArtifact entry = signedArtifact(artefact.string(), "Tavrel-1.1.0-linux-amd64.tar.gz",
                                          keys.privatePem, "sha256", "ed25519");
  entry.platform = "linux";
  entry.arch = "amd64";
  server.serve("/Tavrel/desktop/stable.json", 200,
               R"({"version":"1.1.0","artifacts":[)" + artifactJson(entry).dump() + "]}");

  const pid_t app = testing::startProcess(
      {(bundle / "bin/tavrel").string(), "update"},
      {"TAVREL_TEST_MANIFEST=" + server.url("/Tavrel/desktop/stable.json"),
       "TAVREL_TEST_CA=" + server.caFile(), "TAVREL_TEST_KEY=" + (root / "key.pem").string()});
  EXPECT_EQ(finish(app), 0);
  EXPECT_NE(waitForLog("update installed").find("update installed"), std::string::npos)
      << testing::readFile(log);
  for (int i = 0; i < 400 && testing::readFile(launches).find("1.1.0") == std::string::npos; ++i) {
    std::this_thread::sleep_for(25ms);
  }
  EXPECT_EQ(testing::readFile(launches), "1.0.9 update\n1.1.0\n");
  EXPECT_EQ(installedVersion(), "1.1.0\n");
  EXPECT_EQ(testing::readFile(root / "Tavrel.bak/share/VERSION"), "1.0.9\n");
}

// Proves the installer swaps, keeps and removes only marked installations: an unmarked folder
// in the app's place or in the ".bak" place is left as it was, and the old app runs again.
TEST_F(InstallerEndToEnd, LeavesFoldersWithoutTheMarkerAlone) {
  const fs::path backup = root / "Tavrel.bak";
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const std::vector<Case> cases{
      {"app folder without the marker", [&] { fs::remove(bundle / installationMarkerName); }},
      {"unmarked folder in the .bak place",
       [&] { testing::writeFile(backup / "notes.txt", "the user's own\n"); }},
  };
  for (const auto& c : cases) {
    SetUp();
    fs::remove_all(backup);
    fs::remove(launches);
    fs::remove(log);
    c.setUp();
    const auto bundleBefore = testing::listTree(bundle);
    const auto backupBefore = testing::listTree(backup);
    InstallerTask t = task(testing::startProcess({"/bin/sleep", "0.2"}));
    startInstaller(t, bundle / "bin/tavrel", 10s);
    finish(t.appPid);
    const std::string text = waitForLog("previous version restored");
    EXPECT_NE(text.find("is not a Tavrel Desktop installation"), std::string::npos)
        << c.what << "\n"
        << text;
    EXPECT_EQ(waitForLaunch(), "1.0.9\n") << c.what;
    EXPECT_EQ(installedVersion(), "1.0.9\n") << c.what;
    EXPECT_EQ(testing::listTree(bundle), bundleBefore) << c.what;
    EXPECT_EQ(testing::listTree(backup), backupBefore) << c.what;
    EXPECT_EQ(testing::readFile(staged / "share/VERSION"), "1.1.0\n") << c.what;
  }
}

// Proves a program copied into "~/.local/bin", or left bare in a folder, never updates: it
// stops before any request and every file around it stays as it was.
TEST_F(InstallerEndToEnd, NeverUpdatesAProgramOutsideAnInstallation) {
  testing::HttpsServer server;
  server.serve("/Tavrel/desktop/stable.json", 200, R"({"version":"9.0.0"})");
  const KeyPair keys = makeKeyPair("ed25519");
  testing::writeFile(root / "key.pem", keys.publicPem);
  testing::TempFolder home;
  testing::writeFile(home / ".local/share/VERSION", "1.0.9\n");
  testing::writeFile(home / ".local/share/applications/notes.desktop", "the user's own\n");
  for (const fs::path& program : {home / ".local/bin/tavrel", home / "Downloads/tavrel"}) {
    fs::create_directories(program.parent_path());
    fs::copy_file(TEST_APP, program, fs::copy_options::overwrite_existing);
    const auto before = testing::listTree(home.path());
    const pid_t app = testing::startProcess(
        {program.string(), "update"},
        {"TAVREL_TEST_MANIFEST=" + server.url("/Tavrel/desktop/stable.json"),
         "TAVREL_TEST_CA=" + server.caFile(), "TAVREL_TEST_KEY=" + (root / "key.pem").string()});
    EXPECT_EQ(finish(app), 1) << program;
    EXPECT_EQ(testing::listTree(home.path()), before) << program;
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(testing::readFile(home / ".local/share/VERSION"), "1.0.9\n");
}

}  // namespace
}  // namespace tavrel::updater
