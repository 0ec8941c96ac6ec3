// The real app updated end to end on a private display: an installation and a release made
// with tavrel-release, a loopback HTTPS update server, "check" and "restart" called from the
// app's own page through WebDriver, the app quitting through its event loop, the installer
// swapping the release in, and the new version starting with its window.
//
//   tests/display/with-display.sh --wm -- build/bin/app_update_tests

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "updater/testing/https_server.h"
#include "updater/testing/process.h"
#include "updater/testing/temp_folder.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int shell(const std::string& command) {
  return std::system(command.c_str());
}

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Ends a process this test started, directly or through the update.
void stop(pid_t pid) {
  if (pid <= 0 || ::kill(pid, SIGTERM) != 0) return;
  if (!eventually([&] { return ::kill(pid, 0) != 0 || ::waitpid(pid, nullptr, WNOHANG) == pid; },
                  10s)) {
    ::kill(pid, SIGKILL);
  }
  ::waitpid(pid, nullptr, WNOHANG);
}

// The processes running `program`.
std::vector<pid_t> processesOf(const fs::path& program) {
  std::vector<pid_t> out;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::read_symlink(entry.path() / "exe", ignored) == program) {
      out.push_back(static_cast<pid_t>(std::stoi(name)));
    }
  }
  return out;
}

bool hasWindow(pid_t pid) {
  const std::string command =
      "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char line[64] = {};
  const bool found = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  return found;
}

// A WebDriver session attached to the app's inspector server.
class WebDriver {
 public:
  WebDriver(int port) : client_("127.0.0.1", port) {
    client_.set_read_timeout(std::chrono::minutes(5));
  }

  nlohmann::json call(const std::string& method, const std::string& path,
                      const nlohmann::json& body = nlohmann::json::object()) {
    const auto result = method == "GET"
                            ? client_.Get(path.c_str())
                            : client_.Post(path.c_str(), body.dump(), "application/json");
    if (!result) return nullptr;
    const auto json = nlohmann::json::parse(result->body, nullptr, false);
    return json.is_object() ? json.value("value", nlohmann::json()) : nlohmann::json();
  }

  bool ready() { return client_.Get("/status") != nullptr; }

  // Opens a session and switches to the app's own page; false when there is none.
  bool attach() {
    const auto session = call("POST", "/session", {{"capabilities", nlohmann::json::object()}});
    if (!session.is_object() || !session.contains("sessionId")) return false;
    id_ = session["sessionId"];
    call("POST", base() + "/timeouts", {{"script", 300000}});
    const auto handles = call("GET", base() + "/window/handles");
    for (const auto& handle : handles) {
      call("POST", base() + "/window", {{"handle", handle}});
      if (call("GET", base() + "/url").get<std::string>().starts_with("tavrel://app/")) return true;
    }
    return false;
  }

  // Calls the update API from the page; the reply's body, or a note of what failed.
  std::string update(const std::string& operation) {
    const auto value = call("POST", base() + "/execute/async",
                            {{"script",
                              "const done = arguments[arguments.length - 1];"
                              "fetch('/desktop-api/update/' + arguments[0], {method: 'POST',"
                              " headers: {'X-Tavrel-Desktop': '1'}})"
                              ".then(r => r.text()).then(done, e => done('failed: ' + e));"},
                             {"args", {operation}}});
    return value.is_string() ? value.get<std::string>() : value.dump();
  }

 private:
  std::string base() const { return "/session/" + id_; }

  httplib::Client client_;
  std::string id_;
};

const std::string readyReply =
    R"({"busy":false,"ready":{"version":"1.1.0","notes":"End to end.","mandatory":false},)"
    R"("version":"1.0.9"})"
    "\n";

// Proves the whole update path of the real app: check, download, verify, stage, restart through
// the installer, and the new version running from the same folder with its window.
TEST(AppUpdate, ChecksDownloadsAndRestartsIntoTheNewVersion) {
  testing::TempFolder root;
  const fs::path installed = root / "Tavrel", artefact = root / "Tavrel-1.1.0-linux-amd64.tar.gz";
  const std::string tool = std::string("'") + RELEASE_TOOL + "' ";
  ASSERT_EQ(
      shell(tool + "package --program '" APP "' --folder " + quoted(installed) + " >/dev/null"), 0);
  testing::writeFile(installed / "RELEASE", "1.0.9\n");
  ASSERT_EQ(shell(tool + "package --program '" APP "' --folder " + quoted(root / "dist/Tavrel") +
                  " >/dev/null"),
            0);
  testing::writeFile(root / "dist/Tavrel/RELEASE", "1.1.0\n");
  ASSERT_EQ(shell("tar -C " + quoted(root / "dist") + " -czf " + quoted(artefact) + " Tavrel"), 0);
  ASSERT_EQ(
      shell(tool + "publish --manifest " + quoted(root / "stable.json") + " --key '" +
            RELEASE_KEY "' --file " + quoted(artefact) + " --url " + artefact.filename().string() +
            " --version 1.1.0 --notes 'End to end.' >/dev/null"),
      0);

  testing::HttpsServer server;
  server.serve("/Tavrel/desktop/stable.json", 200, testing::readFile(root / "stable.json"));
  server.serveFile("/Tavrel/desktop/" + artefact.filename().string(), artefact);

  const int inspectorPort = freePort(), driverPort = freePort();
  const fs::path program = installed / "bin/tavrel", appLog = root / "app.log";
  const pid_t app = testing::startProcess(
      {program.string()},
      {"TAVREL_AUTOMATION=1", "TAVREL_LOG_LOAD=1",
       "WEBKIT_INSPECTOR_SERVER=127.0.0.1:" + std::to_string(inspectorPort),
       "TAVREL_UPDATE_MANIFEST_FOR_TESTING=" + server.url("/Tavrel/desktop/stable.json"),
       "TAVREL_UPDATE_CA_FOR_TESTING=" + server.caFile()},
      appLog);
  ASSERT_TRUE(eventually([&] {
    return testing::readFile(appLog).find("load-finished tavrel://app/") != std::string::npos;
  })) << testing::readFile(appLog);
  const pid_t driver =
      testing::startProcess({"WebKitWebDriver", "--port=" + std::to_string(driverPort),
                             "--target=127.0.0.1:" + std::to_string(inspectorPort)},
                            {}, root / "webdriver.log");
  WebDriver page(driverPort);
  ASSERT_TRUE(eventually([&] { return page.ready(); }, 30s));
  ASSERT_TRUE(page.attach()) << testing::readFile(root / "webdriver.log");

  // The page's own automatic check may be running; a busy reply is then asked again.
  std::string reply;
  eventually([&] {
    reply = page.update("check");
    return reply.find("\"busy\":true") == std::string::npos;
  });
  EXPECT_EQ(reply, readyReply) << testing::readFile(appLog);
  // The app quits shortly after answering, so WebDriver may lose the answer on its way back;
  // the app's exit and the installer's work below are what count.
  const std::string restarted = page.update("restart");
  if (restarted.find("\"error\"") == std::string::npos) {
    EXPECT_EQ(restarted, readyReply);
  }

  int status = -1;
  EXPECT_TRUE(eventually([&] { return ::waitpid(app, &status, WNOHANG) == app; }))
      << "the app quits after the restart reply";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing::readFile(appLog);
  stop(driver);

  const fs::path installerLog = root / ".Tavrel.update.log";
  EXPECT_TRUE(eventually([&] {
    return testing::readFile(installerLog).find("update installed") != std::string::npos;
  })) << testing::readFile(installerLog);
  std::vector<pid_t> relaunched;
  EXPECT_TRUE(eventually([&] { return !(relaunched = processesOf(program)).empty(); }))
      << "the new version runs from the installation's folder";
  for (const pid_t pid : relaunched) {
    EXPECT_TRUE(eventually([&] { return hasWindow(pid); })) << "the new version shows its window";
    stop(pid);
  }
  EXPECT_EQ(testing::readFile(installed / "RELEASE"), "1.1.0\n");
  EXPECT_EQ(testing::readFile(root / "Tavrel.bak/RELEASE"), "1.0.9\n");
  EXPECT_EQ(server.countOf("/Tavrel/desktop/" + artefact.filename().string()), 1u);
}

}  // namespace
}  // namespace tavrel::updater
