// The annotation windows as a user meets them: real GTK windows under X with a window manager and
// a compositor, driven through the annotation API from a page on the app's own origin, clicked
// with xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/annotation_controller.h"
#include "host/shell_host.h"
#include "shell/gtk/testing/test_app.h"

namespace tavrel {
namespace {

using namespace tavrel::shell::gtk_test;

// What the test pages report: one line per event, e.g. "toolbox-click".
std::mutex reportsMu;
std::vector<std::string> reports;

bool reported(const std::string& line) {
  return waitUntil([&] {
    std::lock_guard lock(reportsMu);
    return std::find(reports.begin(), reports.end(), line) != reports.end();
  });
}

int countReports(const std::string& line) {
  std::lock_guard lock(reportsMu);
  return static_cast<int>(std::count(reports.begin(), reports.end(), line));
}

// A page that reports its loading as "<name>-load <query>", each mouse press as "<name>-click"
// and its keyboard focus as "<name>-focus". `background` colours the page.
std::string reportingPage(const std::string& name, const std::string& background) {
  return "<!doctype html><title>" + name +
         "</title><style>html,body{margin:0;height:100%;"
         "background:" +
         background +
         "}</style><script>"
         "const report = (what) => fetch('/t/report', {method: 'POST', body: what});"
         "document.addEventListener('mousedown', () => report('" +
         name +
         "-click'));"
         "window.addEventListener('focus', () => report('" +
         name +
         "-focus'));"
         "report('" +
         name +
         "-load ' + location.search);"
         "window.api = async (operation, body) => {"
         "  const reply = await fetch('/desktop-api/annotation/' + operation, {method: 'POST',"
         "    headers: {'X-Tavrel-Desktop': '1'}, body: JSON.stringify(body ?? {})});"
         "  return reply.status + ' ' + await reply.text();"
         "};"
         "</script>";
}

std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// The X windows whose title is exactly `title`.
std::vector<std::string> windowsTitled(const std::string& title) {
  std::istringstream ids(output("xdotool search --name '^" + title + "$' 2>/dev/null"));
  std::vector<std::string> found;
  for (std::string id; ids >> id;) {
    // Only windows that are shown count; a closed window may linger unmapped for a moment.
    if (output("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") != std::string::npos) {
      found.push_back(id);
    }
  }
  return found;
}

// "x,y widthxheight" of the one shown window titled `title`, or what was found instead.
std::string geometryOf(const std::string& title) {
  const auto found = windowsTitled(title);
  if (found.size() != 1) return std::to_string(found.size()) + " windows";
  std::istringstream info(output("xwininfo -id " + found[0]));
  int x = 0, y = 0, width = 0, height = 0;
  for (std::string line; std::getline(info, line);) {
    std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
    std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
    std::sscanf(line.c_str(), " Width: %d", &width);
    std::sscanf(line.c_str(), " Height: %d", &height);
  }
  return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
         std::to_string(height);
}

// Waits until the window titled `title` has `expected` geometry; on failure shows the last one.
void expectGeometry(const std::string& title, const std::string& expected) {
  std::string last;
  const bool matched = waitUntil([&] { return (last = geometryOf(title)) == expected; });
  EXPECT_TRUE(matched) << title << " is at " << last << ", expected " << expected;
}

void expectGone(const std::string& title) {
  EXPECT_TRUE(waitUntil([&] { return windowsTitled(title).empty(); })) << title << " still shown";
}

void click(int x, int y) {
  ASSERT_EQ(
      runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"),
      0);
}

// Another X client, active while the test clicks into our floating windows.
class otherApplication {
 public:
  otherApplication() {
    pid_ = output("xmessage -geometry 260x80+40+700 other >/dev/null 2>&1 & echo $!");
    EXPECT_TRUE(waitUntil([] { return !windowsTitled("xmessage").empty(); }));
  }
  ~otherApplication() { runCommand("kill " + pid_); }

  // Activates it and checks that it is the active window.
  void activate() {
    runCommand("xdotool search --name '^xmessage$' windowactivate --sync >/dev/null 2>&1");
    EXPECT_TRUE(
        waitUntil([] { return output("xdotool getactivewindow getwindowname") == "xmessage\n"; }));
  }

 private:
  std::string pid_;
};

class AnnotationWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { host.setApp(&app()); }

  void SetUp() override {
    {
      std::lock_guard lock(reportsMu);
      reports.clear();
    }
    route("/t/report", [](http::Response& response, const http::Request& request) {
      std::lock_guard lock(reportsMu);
      reports.push_back(request.body);
      response.write("ok");
    });
    for (const char* operation :
         {"open", "draw", "screen", "close", "state", "share-bar", "webcam-open", "webcam-close"}) {
      route(std::string(annotationController::prefix) + operation,
            [](http::Response& response, const http::Request& request) {
              controller.ServeHTTP(response, request);
            });
    }
    page("/main", reportingPage("main", "#f0f0f0"));
    page("/desktop-annotation/overlay.html", reportingPage("overlay", "transparent"));
    page("/desktop-annotation/toolbox.html", reportingPage("toolbox", "#336"));
    page("/desktop-annotation/webcam.html", reportingPage("webcam", "#363"));

    shell::WindowSettings settings;
    settings.name = "main";
    settings.title = "Tavrel main";
    settings.url = "/main";
    settings.position = std::pair{300, 300};
    settings.width = 600;
    settings.height = 400;
    main = app().openWindow(settings);
    // Closing the main window ends annotation mode and closes the bubble.
    main->onClosing([] { controller.Close(); });
    ASSERT_TRUE(waitForPage(main, "typeof window.api === 'function'"));
  }

  void TearDown() override {
    controller.Close();
    main->close();
    expectGone("Tavrel overlay");
    expectGone("Tavrel");
    expectGone("Tavrel webcam");
    expectGone("Tavrel main");
    host.waitForTasksForTesting();
    clearRoutes();
  }

  // Posts an operation from the main window's page; the reply as "<status> <body>".
  std::string api(const std::string& operation, const std::string& body = "{}") {
    const std::string reply =
        evaluate(main, "return await api('" + operation + "', " + body + ");");
    if (!reply.starts_with("\"")) {
      ADD_FAILURE() << operation << ": " << reply;
      return reply;
    }
    return nlohmann::json::parse(reply).get<std::string>();
  }

  static nlohmann::json state(const std::string& reply) {
    EXPECT_EQ(reply.substr(0, 4), "200 ") << reply;
    return nlohmann::json::parse(reply.substr(4));
  }

  static inline shellHost host{false};
  static inline annotationController controller{host};
  shell::WindowHandle main;
};

// "open" from a page covers the display with the overlay and centres the 480-point toolbox.
TEST_F(AnnotationWindows, OpenPlacesOverlayAndToolbox) {
  const auto opened = state(api("open", R"({"lang":"ja"})"));
  EXPECT_EQ(opened["open"], true);
  EXPECT_EQ(opened["screens"].size(), 1u);
  expectGeometry("Tavrel overlay", "0,0 1920x1080");
  expectGeometry("Tavrel", "720,24 480x42");
  EXPECT_TRUE(reported("toolbox-load ?lang=ja"));
}

// The overlay lets clicks through to the window beneath until drawing is on, then takes them and
// the keyboard focus; drawing off lets them through again.
TEST_F(AnnotationWindows, OverlayTakesTheMouseOnlyWhileDrawing) {
  state(api("open"));
  expectGeometry("Tavrel overlay", "0,0 1920x1080");
  click(600, 500);
  ASSERT_TRUE(reported("main-click"));
  EXPECT_EQ(countReports("overlay-click"), 0);

  EXPECT_EQ(state(api("draw", R"({"enabled":true})"))["drawing"], true);
  EXPECT_TRUE(reported("overlay-focus"));
  click(610, 500);
  EXPECT_TRUE(reported("overlay-click"));
  EXPECT_EQ(countReports("main-click"), 1);

  state(api("draw", R"({"enabled":false})"));
  click(620, 500);
  EXPECT_TRUE(waitUntil([] { return countReports("main-click") == 2; }));
  EXPECT_EQ(countReports("overlay-click"), 1);
}

// "close" closes the overlay and the toolbox; the bubble stays until its own close.
TEST_F(AnnotationWindows, CloseClosesOverlayAndToolbox) {
  state(api("open"));
  state(api("webcam-open", R"({"camera":"cam 1"})"));
  expectGeometry("Tavrel", "720,24 480x42");
  expectGeometry("Tavrel webcam", "1576,876 320x180");
  EXPECT_EQ(state(api("close"))["open"], false);
  expectGone("Tavrel overlay");
  expectGone("Tavrel");
  expectGeometry("Tavrel webcam", "1576,876 320x180");
  state(api("webcam-close"));
  expectGone("Tavrel webcam");
}

// Closing the main window closes the overlay, the toolbox and the bubble with it.
TEST_F(AnnotationWindows, ClosingTheMainWindowClosesEverything) {
  state(api("open"));
  state(api("webcam-open"));
  expectGeometry("Tavrel", "720,24 480x42");
  expectGeometry("Tavrel webcam", "1576,876 320x180");
  main->close();
  expectGone("Tavrel overlay");
  expectGone("Tavrel");
  expectGone("Tavrel webcam");
}

// When the window manager closes the toolbox (Alt+F4), the overlay goes with it and annotation
// mode follows: the state says closed, and "open" opens both windows again.
TEST_F(AnnotationWindows, WindowManagerClosingTheToolboxEndsAnnotation) {
  state(api("open"));
  expectGeometry("Tavrel", "720,24 480x42");
  const auto toolbox = windowsTitled("Tavrel");
  ASSERT_EQ(toolbox.size(), 1u);
  EXPECT_EQ(runCommand("xdotool windowactivate --sync " + toolbox[0] + " key alt+F4"), 0);
  expectGone("Tavrel");
  expectGone("Tavrel overlay");
  host.waitForTasksForTesting();
  EXPECT_EQ(state(api("state"))["open"], false);
  EXPECT_EQ(state(api("open"))["open"], true);
  expectGeometry("Tavrel overlay", "0,0 1920x1080");
  expectGeometry("Tavrel", "720,24 480x42");
}

// A bubble asked for twice stays one window, where it first opened.
TEST_F(AnnotationWindows, BubbleOpenedTwiceStaysOne) {
  state(api("webcam-open"));
  expectGeometry("Tavrel webcam", "1576,876 320x180");
  state(api("webcam-open", R"({"camera":"other"})"));
  host.waitForTasksForTesting();
  expectGeometry("Tavrel webcam", "1576,876 320x180");
}

// While another application is active, the first click into the toolbox, the drawing overlay or
// the bubble reaches the page.
TEST_F(AnnotationWindows, FirstClickReachesThePage) {
  otherApplication other;
  state(api("open"));
  state(api("webcam-open"));
  expectGeometry("Tavrel", "720,24 480x42");
  expectGeometry("Tavrel webcam", "1576,876 320x180");

  other.activate();
  click(960, 45);
  EXPECT_TRUE(reported("toolbox-click"));

  other.activate();
  click(1700, 960);
  EXPECT_TRUE(reported("webcam-click"));

  state(api("draw", R"({"enabled":true})"));
  other.activate();
  click(900, 600);
  EXPECT_TRUE(reported("overlay-click"));
}

// The second display, 1280×1024 right of the primary 1920×1080, runs the same windows.
class TwoDisplays : public AnnotationWindows {};

// With two displays the toolbox is 507 points wide and centred on the display chosen; "screen"
// moves only the overlay; an out-of-range choice falls back to the primary display.
TEST_F(TwoDisplays, ToolboxWidensAndFollowsTheChosenDisplay) {
  const auto opened = state(api("open", R"({"screen":1})"));
  ASSERT_EQ(opened["screens"].size(), 2u);
  EXPECT_EQ(opened["screen"], 1);
  expectGeometry("Tavrel overlay", "1920,0 1280x1024");
  expectGeometry("Tavrel", "2306,24 507x42");

  EXPECT_EQ(state(api("screen", R"({"screen":0})"))["screen"], 0);
  expectGeometry("Tavrel overlay", "0,0 1920x1080");
  expectGeometry("Tavrel", "2306,24 507x42");

  state(api("close"));
  EXPECT_EQ(state(api("open", R"({"screen":7})"))["screen"], 0);
  expectGeometry("Tavrel overlay", "0,0 1920x1080");
  expectGeometry("Tavrel", "706,24 507x42");
}

// The bubble opens on the display the overlay is on, whatever display the request names.
TEST_F(TwoDisplays, BubbleFollowsTheOverlaysDisplay) {
  state(api("open", R"({"screen":1})"));
  state(api("webcam-open", R"({"screen":0})"));
  expectGeometry("Tavrel webcam", "2856,820 320x180");
}

}  // namespace
}  // namespace tavrel
