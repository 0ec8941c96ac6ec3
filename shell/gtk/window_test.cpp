// Real windows under X: displays, the UI-thread bridge, click-through, transparency, stacking
// levels, window events, drag regions and edge resizing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "shell/gtk/testing/test_app.h"

namespace tavrel::shell::gtk {
namespace {

using namespace tavrel::shell::gtk_test;

class Windows : public ::testing::Test {
 protected:
  void TearDown() override { clearRoutes(); }

  // A frameless window at (x, y) whose page counts mouse presses in `window.presses`.
  WindowHandle openAt(int x, int y, int width, int height, const std::string& colour,
                      WindowSettings settings = {}) {
    const std::string path = "/" + colour + std::to_string(x) + "x" + std::to_string(y);
    page(path, "<!doctype html><title>ready</title><style>html{background:" + colour +
                   "}</style><script>window.presses = 0; document.addEventListener('mousedown',"
                   " () => presses++);</script>");
    settings.url = path;
    settings.position = std::pair{x, y};
    settings.width = width;
    settings.height = height;
    settings.frameless = true;
    auto window = windows.open(settings);
    EXPECT_TRUE(waitForPage(window, "document.title === 'ready'"));
    return window;
  }

  WindowCloser windows;
};

TEST(Displays, ReportTheServersMonitors) {
  // Proves displays() reports every monitor with its name, bounds, work area and primary flag.
  const char* screens = std::getenv("TAVREL_TEST_SCREENS");
  const auto displays = app().displays();
  if (screens && std::string(screens) == "2") {
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].name, "DUMMY0");
    EXPECT_EQ(displays[1].name, "DUMMY1");
    EXPECT_TRUE(displays[0].primary);
    EXPECT_FALSE(displays[1].primary);
    EXPECT_EQ((std::vector<int>{displays[1].bounds.x, displays[1].bounds.y,
                                displays[1].bounds.width, displays[1].bounds.height}),
              (std::vector<int>{1920, 0, 1280, 1024}));
  } else {
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_TRUE(displays[0].primary);
  }
  EXPECT_EQ((std::vector<int>{displays[0].bounds.x, displays[0].bounds.y, displays[0].bounds.width,
                              displays[0].bounds.height}),
            (std::vector<int>{0, 0, 1920, 1080}));
  for (const auto& display : displays) {
    EXPECT_FALSE(display.name.empty());
    EXPECT_GT(display.workArea.width, 0);
    EXPECT_LE(display.workArea.width, display.bounds.width);
  }
}

TEST(InvokeSync, RunsEveryCallOnTheUiThreadOneAtATime) {
  // Proves calls from many threads all run on the UI thread, each completes before returning,
  // and a call made on the UI thread runs at once instead of waiting on itself.
  int counter = 0;  // only ever touched on the UI thread
  std::atomic<int> offUi{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        int seen = -1;
        app().invokeSync([&] {
          if (!onMainThread()) ++offUi;
          seen = ++counter;
        });
        if (seen <= 0) ++offUi;  // the call returned before the work ran
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 1600);
  EXPECT_EQ(offUi, 0);

  bool inner = false;
  bool innerRanFirst = false;
  app().invokeSync([&] {
    app().invokeSync([&] { inner = onMainThread(); });
    innerRanFirst = inner;
  });
  EXPECT_TRUE(innerRanFirst);
}

TEST_F(Windows, IgnoreMouseLetsClicksThroughAndRestoringTakesThem) {
  // Proves a window that ignores the mouse passes a real click to the window beneath, and takes
  // it again once restored.
  auto below = openAt(100, 100, 400, 300, "white");
  WindowSettings aboveSettings;
  aboveSettings.alwaysOnTop = true;
  aboveSettings.ignoreMouse = true;
  auto above = openAt(100, 100, 400, 300, "silver", aboveSettings);

  auto presses = [](const WindowHandle& window) {
    return std::stoi(evaluate(window, "return presses;"));
  };
  // A click sent while the window manager still settles new windows can land nowhere, so it is
  // repeated until one of the two windows has counted it.
  auto clickUntilCounted = [&](int x, int y) {
    const int before = presses(below) + presses(above);
    for (int attempt = 0; attempt < 5; ++attempt) {
      EXPECT_EQ(runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                           " click 1"),
                0);
      if (waitUntil([&] { return presses(below) + presses(above) > before; },
                    std::chrono::seconds(5)))
        return true;
    }
    return false;
  };

  ASSERT_TRUE(clickUntilCounted(300, 250));
  EXPECT_GE(presses(below), 1);
  EXPECT_EQ(presses(above), 0);

  const int belowBefore = presses(below);
  above->setIgnoreMouse(false);
  ASSERT_TRUE(clickUntilCounted(310, 250));
  EXPECT_GE(presses(above), 1);
  EXPECT_EQ(presses(below), belowBefore);
}

TEST_F(Windows, ATransparentWindowShowsWhatLiesBeneath) {
  // Proves a transparent window lets the screen beneath show through (with a compositor), while
  // a solid one paints its background colour.
  struct Case {
    Background background;
    Colour colour;
    unsigned expected;
  };
  const Case cases[] = {
      {Background::transparent, {0, 0, 0, 0}, 0xff0000},
      {Background::solid, {0, 0, 255, 255}, 0x0000ff},
  };
  auto below = openAt(600, 100, 300, 300, "red");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    WindowSettings settings;
    settings.alwaysOnTop = true;
    settings.background = c.background;
    settings.backgroundColour = c.colour;
    auto above = openAt(600, 100, 300, 300, "transparent", settings);
    EXPECT_TRUE(waitUntil([&] { return screenPixel(750, 250) == c.expected; }))
        << std::hex << screenPixel(750, 250);
    above->close();
  }
}

TEST_F(Windows, LevelsStackAboveOtherWindowsInOrder) {
  // Proves status stays above modal panel above floating, all above a normal window, even when
  // a lower one is focused last.
  WindowSettings status;
  status.level = WindowLevel::status;
  WindowSettings modal;
  modal.level = WindowLevel::modalPanel;
  WindowSettings floating;
  floating.level = WindowLevel::floating;
  auto top = openAt(1000, 100, 300, 300, "lime", status);
  auto middle = openAt(1000, 100, 300, 300, "blue", modal);
  auto bottom = openAt(1000, 100, 300, 300, "yellow", floating);
  auto normal = openAt(1000, 100, 300, 300, "gray");
  normal->focus();
  bottom->focus();

  const struct {
    WindowHandle closeFirst;
    unsigned expected;
  } steps[] = {{nullptr, 0x00ff00}, {top, 0x0000ff}, {middle, 0xffff00}, {bottom, 0x808080}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.expected);
    if (step.closeFirst) step.closeFirst->close();
    EXPECT_TRUE(waitUntil([&] { return screenPixel(1150, 250) == step.expected; }))
        << std::hex << screenPixel(1150, 250);
  }
}

TEST_F(Windows, FocusAndClosingEventsRunOffTheUiThread) {
  // Proves focus and closing listeners run on event tasks, closing runs once, and operations on
  // a closed window do nothing.
  auto first = openAt(100, 500, 300, 200, "white");
  auto second = openAt(500, 500, 300, 200, "white");
  std::atomic<int> focused{0};
  std::atomic<int> closing{0};
  std::atomic<int> onUi{0};
  first->onFocus([&] {
    onUi += onMainThread();
    ++focused;
  });
  first->onClosing([&] {
    onUi += onMainThread();
    ++closing;
  });
  second->focus();
  first->focus();
  EXPECT_TRUE(waitUntil([&] { return focused >= 1; }));

  first->close();
  EXPECT_TRUE(waitUntil([&] { return closing == 1; }));
  EXPECT_EQ(first->nativeHandle(), nullptr);
  first->close();
  first->setPosition(1, 1);
  first->setSize(10, 10);
  first->setIgnoreMouse(true);
  first->focus();
  app().invokeSync([] {});  // anything the calls queued has run
  EXPECT_EQ(closing, 1);
  EXPECT_EQ(onUi, 0);
}

TEST_F(Windows, DragRegionsMoveAndEdgesResizeAFramelessWindow) {
  // Proves a press on a --tavrel-drag region moves the window, "no-drag" inside it does not,
  // and a press on a frameless resizable window's edge resizes it.
  page("/drag", R"(<!doctype html><title>drag</title><style>
      html, body { margin: 0; height: 100%; }
      header { --tavrel-drag: drag; height: 60px; background: navy; }
      button { --tavrel-drag: no-drag; margin-left: 200px; height: 40px; }
    </style><header><button>button</button></header>
    <script type="module">await import('/__tavrel/runtime.js'); document.title = 'ready';</script>)");
  WindowSettings settings;
  settings.url = "/drag";
  settings.frameless = true;
  settings.position = std::pair{200, 300};
  settings.width = 400;
  settings.height = 300;
  auto window = windows.open(settings);
  ASSERT_TRUE(waitForPage(window, "document.title === 'ready'"));
  auto bounds = [&] {
    int x = 0, y = 0, width = 0, height = 0;
    app().invokeSync([&] {
      auto* widget = static_cast<GtkWindow*>(window->nativeHandle());
      gtk_window_get_position(widget, &x, &y);
      gtk_window_get_size(widget, &width, &height);
    });
    return std::vector<int>{x, y, width, height};
  };
  auto dragFrom = [](int x, int y) {
    return runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                      " mousedown 1 sleep 0.5 mousemove_relative 50 40 sleep 0.3"
                      " mousemove_relative 50 40 sleep 0.5 mouseup 1");
  };

  ASSERT_EQ(dragFrom(420, 320), 0);  // on the button: no move
  app().invokeSync([] {});
  EXPECT_EQ(bounds(), (std::vector<int>{200, 300, 400, 300}));

  ASSERT_EQ(dragFrom(250, 320), 0);  // on the header
  EXPECT_TRUE(waitUntil([&] { return bounds()[0] >= 280 && bounds()[1] >= 360; }))
      << bounds()[0] << "," << bounds()[1];
  EXPECT_EQ(bounds()[2], 400);

  const auto moved = bounds();
  ASSERT_EQ(dragFrom(moved[0] + moved[2] - 2, moved[1] + 150), 0);  // the right edge
  EXPECT_TRUE(waitUntil([&] { return bounds()[2] >= 480; })) << bounds()[2];
}

}  // namespace
}  // namespace tavrel::shell::gtk
