// The app's pages at the edges of the desktop, in real windows with the host's page policy: the
// media check records from the session's microphone and saves its report to Downloads, the
// webcam bubble shows a camera, links leave for the desktop's browser, and nothing of another
// origin gets the microphone. Run inside with-desktop.sh (see there for the environment).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/content/embedded.h"
#include "host/file_tree.h"
#include "host/page_policy.h"
#include "host/startup.h"
#include "shell/gtk/testing/test_app.h"

namespace tavrel {
namespace {

using namespace tavrel::shell::gtk_test;
namespace fs = std::filesystem;

const std::string origin = shell::appOrigin("tavrel");

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) ADD_FAILURE() << name << " is not set: run the test inside with-desktop.sh";
  return value ? value : "";
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

shell::WindowSettings windowAt(const std::string& url) {
  shell::WindowSettings settings;
  settings.title = "edges";
  settings.url = url;
  settings.width = 640;
  settings.height = 480;
  return settings;
}

class DesktopEdges : public ::testing::Test {
 protected:
  void SetUp() override { setPagePolicy(pagePolicy(origin)); }
  void TearDown() override { clearRoutes(); }

  WindowCloser windows;
};

// The media check captures the session's microphone, lists it by name, and saves its report to
// Downloads twice under two names.
TEST_F(DesktopEdges, MediaCheckCapturesTheMicrophoneAndSavesItsReport) {
  const fs::path downloads = environment("TAVREL_TEST_DOWNLOADS");
  page("/desktop-media-check", std::string(embedded::mediaCheck()));
  const auto window = windows.open(windowAt("/desktop-media-check"));
  ASSERT_TRUE(waitForPage(window, "document.getElementById('status').textContent"));

  evaluate(window, "document.getElementById('mic').click();");
  ASSERT_TRUE(waitForPage(window,
                          "document.getElementById('status').textContent"
                          ".includes('\"event\": \"started\"')"))
      << evaluate(window, "return document.getElementById('status').textContent;");
  EXPECT_EQ(evaluate(window,
                     "const devices = await navigator.mediaDevices.enumerateDevices();"
                     "return devices.filter((d) => d.kind === 'audioinput').map((d) => d.label);"),
            "[\"Remapped Monitor of Null Output\"]");
  evaluate(window, "document.getElementById('stop').click();");

  fs::remove(downloads / "tavrel-media-check.json");
  fs::remove(downloads / "tavrel-media-check (1).json");
  evaluate(window, "document.getElementById('save').click();");
  ASSERT_TRUE(waitUntil([&] { return fs::exists(downloads / "tavrel-media-check.json"); }));
  evaluate(window, "document.getElementById('save').click();");
  ASSERT_TRUE(waitUntil([&] { return fs::exists(downloads / "tavrel-media-check (1).json"); }));

  const auto report = nlohmann::json::parse(readFile(downloads / "tavrel-media-check.json"));
  EXPECT_EQ(report["origin"], origin);
  std::vector<std::string> events;
  for (const auto& event : report["events"]) events.push_back(event["event"]);
  EXPECT_NE(std::find(events.begin(), events.end(), "track"), events.end()) << report.dump(2);
  EXPECT_EQ(std::find(events.begin(), events.end(), "error"), events.end()) << report.dump(2);
  // The second report was saved later, so it holds the first one's events and more.
  const auto second = nlohmann::json::parse(readFile(downloads / "tavrel-media-check (1).json"));
  EXPECT_GE(second["events"].size(), report["events"].size());

  // No desktop portal runs here: screen sharing fails with an error the page reports.
  evaluate(window, "document.getElementById('screen').click();");
  EXPECT_TRUE(waitForPage(window,
                          "document.getElementById('status').textContent"
                          ".includes('\"event\": \"error\"')"));
  EXPECT_EQ(evaluate(window, "return document.getElementById('screen').disabled;"), "false");
}

// The media check records the session's microphone in chunks and plays the recording back.
TEST_F(DesktopEdges, MediaCheckRecordsAndPlaysBack) {
  page("/desktop-media-check", std::string(embedded::mediaCheck()));
  const auto window = windows.open(windowAt("/desktop-media-check"));
  ASSERT_TRUE(waitForPage(window, "document.getElementById('status').textContent"));

  evaluate(window, "document.getElementById('mic').click();");
  ASSERT_TRUE(waitForPage(window,
                          "document.getElementById('status').textContent"
                          ".split('\"audio-chunk\"').length > 3"))
      << evaluate(window, "return document.getElementById('status').textContent;");
  evaluate(window, "document.getElementById('stop').click();");

  // Playable: the recording decodes and its playback time moves on.
  ASSERT_TRUE(waitForPage(window, "document.getElementById('playback').readyState >= 1"))
      << evaluate(window,
                  "const a = document.getElementById('playback');"
                  "return [a.src, a.error?.code, a.error?.message, a.networkState];");
  evaluate(window, "await document.getElementById('playback').play();");
  EXPECT_TRUE(waitForPage(window, "document.getElementById('playback').currentTime > 0"));
}

// The page that started a download hears where it was saved, or why it was not.
TEST_F(DesktopEdges, DownloadsTellThePageHowTheyWent) {
  const fs::path downloads = environment("TAVREL_TEST_DOWNLOADS");
  fs::remove(downloads / "notes.txt");
  shell::PagePolicy policy = pagePolicy(origin);
  policy.download = [save = policy.download](const shell::DownloadRequest& download) {
    // A folder that does not exist makes WebKit fail the download.
    return download.suggestedName == "unwritable.txt"
               ? std::optional<std::string>("/nonexistent-folder/unwritable.txt")
               : save(download);
  };
  setPagePolicy(policy);
  page("/downloads",
       "<!doctype html><title>loading</title><script type=module>"
       "const { Events } = await import('/__tavrel/runtime.js');"
       "window.outcomes = [];"
       "Events.On('download', (outcome) => outcomes.push(outcome));"
       "window.save = (name) => {"
       "  const link = document.createElement('a');"
       "  link.href = URL.createObjectURL(new Blob(['hello']));"
       "  link.download = name;"
       "  link.click();"
       "};"
       "document.title = 'ready';</script>");
  const auto window = windows.open(windowAt("/downloads"));
  ASSERT_TRUE(waitForPage(window, "document.title === 'ready'"));

  evaluate(window, "save('notes.txt');");
  ASSERT_TRUE(waitForPage(window, "outcomes.length === 1"));
  EXPECT_EQ(evaluate(window, "return outcomes[0];"),
            nlohmann::json({{"file", (downloads / "notes.txt").string()}, {"saved", true}}).dump());
  EXPECT_EQ(readFile(downloads / "notes.txt"), "hello");

  evaluate(window, "save('unwritable.txt');");
  ASSERT_TRUE(waitForPage(window, "outcomes.length === 2"));
  EXPECT_EQ(evaluate(window, "return [outcomes[1].saved, typeof outcomes[1].error];"),
            "[false,\"string\"]");
}

// A page of another origin gets no microphone even when it loads in an app window.
TEST_F(DesktopEdges, AnotherOriginIsRefusedTheMicrophone) {
  shell::PagePolicy policy = pagePolicy(origin);
  policy.link = [](const std::string&, bool) { return shell::LinkAction::app; };
  setPagePolicy(policy);
  page("/blank", "<!doctype html><title>blank</title>");
  const auto window = windows.open(windowAt("/blank"));
  ASSERT_TRUE(waitForPage(window, "document.title === 'blank'"));
  app().invokeSync([&] {
    webkit_web_view_load_html(viewOf(window), "<!doctype html><title>other</title>",
                              "https://example.com/");
  });
  ASSERT_TRUE(waitForPage(window, "location.origin === 'https://example.com'"));
  EXPECT_EQ(evaluate(window,
                     "try { await navigator.mediaDevices.getUserMedia({audio: true});"
                     "  return 'granted'; } catch (error) { return error.name; }"),
            "\"NotAllowedError\"");
}

// Links to the web and to mail reach the desktop's handler, new windows included; the app stays
// on its page, a same-origin new window opens in the main window, and file: goes nowhere.
TEST_F(DesktopEdges, LinksGoToTheDesktopAndTheAppStays) {
  const fs::path opened = environment("TAVREL_TEST_OPENED");
  fs::remove(opened);
  std::atomic<bool> openedInApp = false;
  route("/opened-in-app", [&](http::Response& response, const http::Request&) {
    openedInApp = true;
    response.headers().set("Content-Type", "text/html");
    response.write("<!doctype html><title>opened</title>");
  });
  page("/links",
       "<!doctype html><title>links</title>"
       "<a id=web href='https://example.com/web'>web</a>"
       "<a id=blank target=_blank href='https://example.com/blank'>blank</a>"
       "<a id=mail href='mailto:someone@example.com'>mail</a>"
       "<a id=file href='file:///etc/passwd'>file</a>");
  const auto window = windows.open(windowAt("/links"));
  ASSERT_TRUE(waitForPage(window, "document.title === 'links'"));

  for (const char* link : {"file", "web", "blank", "mail"})
    evaluate(window, std::string("document.getElementById('") + link + "').click();");
  evaluate(window, "window.open('https://example.com/open');");
  evaluate(window, "window.open('/opened-in-app');");

  const std::string expected =
      "https://example.com/web\nhttps://example.com/blank\nmailto:someone@example.com\n"
      "https://example.com/open\n";
  EXPECT_TRUE(waitUntil([&] { return readFile(opened).size() >= expected.size(); }));
  // Handlers start as separate processes, so their lines may land in any order.
  std::string lines = readFile(opened);
  for (const char* url : {"https://example.com/web\n", "https://example.com/blank\n",
                          "mailto:someone@example.com\n", "https://example.com/open\n"})
    EXPECT_NE(lines.find(url), std::string::npos) << url << " not in:\n" << lines;
  EXPECT_EQ(lines.find("file:"), std::string::npos) << lines;
  EXPECT_TRUE(waitUntil([&] { return openedInApp.load(); }));
  EXPECT_EQ(evaluate(window, "return location.href;"), "\"" + origin + "/links\"");
}

// With WebKit's mock devices (TAVREL_MOCK_CAPTURE=1): the webcam bubble shows the camera, which
// X has no virtual device for.
using MockDevices = DesktopEdges;

TEST_F(MockDevices, WebcamBubbleShowsTheCamera) {
  const http::Handler files = annotationFilesHandler(
      takeSubTree(FileTree::fromBlob(embedded::annotationTree()), "annotation"));
  for (const char* file :
       {"webcam.html", "webcam.css", "webcam.js", "api.js", "channel.js", "shell-runtime.js"})
    route(std::string("/desktop-annotation/") + file, files);
  const auto window = windows.open(windowAt("/desktop-annotation/webcam.html"));
  EXPECT_TRUE(waitForPage(window, "document.querySelector('video')?.videoWidth > 0"))
      << evaluate(window, "return document.body.innerText;");
  EXPECT_EQ(evaluate(window,
                     "const devices = await navigator.mediaDevices.enumerateDevices();"
                     "return devices.some((d) => d.kind === 'videoinput' && d.label !== '');"),
            "true");
}

}  // namespace
}  // namespace tavrel
