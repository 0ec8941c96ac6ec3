// The page runtime module: its exports, window operations on the calling page's window, and
// shell events delivered to pages and listeners.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "shell/gtk/testing/test_app.h"

namespace tavrel::shell::gtk {
namespace {

using namespace tavrel::shell::gtk_test;

class RuntimePage : public ::testing::Test {
 protected:
  void TearDown() override { clearRoutes(); }

  // Opens a window on a page that loads the runtime into `window.rt`.
  WindowHandle openWithRuntime(WindowSettings settings) {
    page("/runtime-page", R"(<!doctype html><title>runtime</title><script type="module">
      window.rt = await import('/__tavrel/runtime.js');
    </script>)");
    settings.url = "/runtime-page";
    auto window = windows.open(settings);
    EXPECT_TRUE(waitForPage(window, "window.rt"));
    return window;
  }

  static std::string size(const WindowHandle& window) {
    return evaluate(window, "const s = await rt.Window.Size(); return [s.width, s.height];");
  }

  WindowCloser windows;
};

TEST_F(RuntimePage, ExportsTheOperatingSystemAndTheApi) {
  // Proves the module loads with OS "linux" and exactly the documented members.
  auto window = openWithRuntime({});
  EXPECT_EQ(evaluate(window, "return rt.OS;"), "\"linux\"");
  EXPECT_EQ(evaluate(window, "return Object.keys(rt).sort();"), R"(["Events","OS","Window"])");
  EXPECT_EQ(evaluate(window, "return Object.keys(rt.Window).sort();"),
            R"(["Close","IsMaximised","Minimise","Position","SetPosition","SetSize","Size",)"
            R"("ToggleMaximise","WorkArea"])");
}

TEST_F(RuntimePage, SizeAndPositionActOnThePagesOwnWindow) {
  // Proves Size/SetSize/Position/SetPosition read and change the calling page's window only.
  WindowSettings settings;
  settings.width = 500;
  settings.height = 400;
  settings.position = std::pair{50, 60};
  auto window = openWithRuntime(settings);
  WindowSettings otherSettings;
  otherSettings.width = 300;
  otherSettings.height = 200;
  auto other = openWithRuntime(otherSettings);

  EXPECT_TRUE(waitUntil([&] { return size(window) == "[500,400]"; }));
  EXPECT_EQ(evaluate(window, "return await rt.Window.SetSize(640, 480);"), "undefined");
  EXPECT_TRUE(waitUntil([&] { return size(window) == "[640,480]"; }));
  EXPECT_EQ(evaluate(window, "return await rt.Window.SetPosition(210, 220);"), "undefined");
  EXPECT_TRUE(waitUntil([&] {
    return evaluate(window, "const p = await rt.Window.Position(); return [p.x, p.y];") ==
           "[210,220]";
  }));
  EXPECT_EQ(size(other), "[300,200]");
}

TEST_F(RuntimePage, MaximiseAndWorkArea) {
  // Proves ToggleMaximise flips IsMaximised both ways and WorkArea reports the display's area.
  auto window = openWithRuntime({});
  EXPECT_EQ(evaluate(window, "return await rt.Window.IsMaximised();"), "false");
  evaluate(window, "return await rt.Window.ToggleMaximise();");
  EXPECT_TRUE(waitUntil(
      [&] { return evaluate(window, "return await rt.Window.IsMaximised();") == "true"; }));
  evaluate(window, "return await rt.Window.ToggleMaximise();");
  EXPECT_TRUE(waitUntil(
      [&] { return evaluate(window, "return await rt.Window.IsMaximised();") == "false"; }));
  const auto displays = app().displays();
  ASSERT_FALSE(displays.empty());
  const Rect area = displays[0].workArea;
  EXPECT_EQ(evaluate(window,
                     "const a = await rt.Window.WorkArea(); return [a.x, a.y, a.width, a.height];"),
            "[" + std::to_string(area.x) + "," + std::to_string(area.y) + "," +
                std::to_string(area.width) + "," + std::to_string(area.height) + "]");
}

TEST_F(RuntimePage, CloseClosesTheWindowAndFiresClosing) {
  // Proves Window.Close closes the page's window, whose closing listeners then run off the UI
  // thread.
  auto window = openWithRuntime({});
  std::atomic<int> closing{0};
  std::atomic<bool> closingOnUi{true};
  window->onClosing([&] {
    closingOnUi = onMainThread();
    ++closing;
  });
  evaluate(window, "rt.Window.Close(); return 1;");
  EXPECT_TRUE(waitUntil([&] { return window->nativeHandle() == nullptr; }));
  EXPECT_TRUE(waitUntil([&] { return closing == 1; }));
  EXPECT_FALSE(closingOnUi);
}

TEST_F(RuntimePage, UnknownRuntimePathsAnswer404) {
  // Proves the shell keeps its own prefix: unknown runtime paths never reach the app's handler.
  std::atomic<bool> handlerAsked{false};
  route("/__tavrel/nothing", [&](http::Response& response, const http::Request&) {
    handlerAsked = true;
    response.write("from the handler");
  });
  auto window = openWithRuntime({});
  EXPECT_EQ(evaluate(window, "return (await fetch('/__tavrel/nothing')).status;"), "404");
  EXPECT_EQ(evaluate(window, "return (await fetch('/__tavrel/window/nothing')).status;"), "404");
  EXPECT_EQ(evaluate(window, R"(
    const r = await fetch('/__tavrel/window/set-size', {method: 'POST', body: '{"width": "x"}'});
    return r.status;)"),
            "400");
  EXPECT_FALSE(handlerAsked);
}

TEST_F(RuntimePage, EventsReachPagesAndListeners) {
  // Proves emit() runs onEvent listeners off the UI thread and Events.On callbacks in every
  // page with the parsed payload, and that an unsubscribed callback hears nothing more.
  auto first = openWithRuntime({});
  auto second = openWithRuntime({});
  for (const auto& window : {first, second}) {
    evaluate(window, R"(
      window.heard = []; window.afterUnsubscribe = [];
      rt.Events.On('ping', (payload) => heard.push(payload));
      window.stop = rt.Events.On('ping', (payload) => afterUnsubscribe.push(payload));
      return 1;)");
  }
  std::mutex mutex;
  std::vector<std::string> payloads;
  bool listenerOnUi = true;
  app().onEvent("ping", [&](const std::string& json) {
    std::lock_guard lock(mutex);
    payloads.push_back(json);
    listenerOnUi = onMainThread();
  });

  app().emit("ping", R"({"n":1,"text":"a \"quoted\" line"})");
  app().emit("other", R"({"n":99})");
  for (const auto& window : {first, second}) EXPECT_TRUE(waitForPage(window, "heard.length === 1"));
  evaluate(first, "stop(); return 1;");
  app().emit("ping", R"({"n":2})");
  for (const auto& window : {first, second}) EXPECT_TRUE(waitForPage(window, "heard.length === 2"));

  EXPECT_EQ(evaluate(first, "return heard;"), R"([{"n":1,"text":"a \"quoted\" line"},{"n":2}])");
  EXPECT_EQ(evaluate(first, "return afterUnsubscribe;"), R"([{"n":1,"text":"a \"quoted\" line"}])");
  EXPECT_EQ(evaluate(second, "return afterUnsubscribe.length;"), "2");
  EXPECT_TRUE(waitUntil([&] {
    std::lock_guard lock(mutex);
    return payloads.size() == 2;
  }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(payloads[0], R"({"n":1,"text":"a \"quoted\" line"})");
  EXPECT_EQ(payloads[1], R"({"n":2})");
  EXPECT_FALSE(listenerOnUi);
}

}  // namespace
}  // namespace tavrel::shell::gtk
