/*
 * Stress-tests the annotation controller by calling it from many threads at once, first over a
 * slow model of the windows and then over the shell host with a fake application. In the first
 * test each window call changes one shared model and copies it to the calling thread, and the
 * client compares the JSON reply with that copy. In the second, focus and closing events fire
 * beside the requests, and the fake application's log is tallied at the end. Both tests join their
 * clients before stopping the background thread, so the disturbance lasts as long as the requests
 * do.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "host/annotation_controller.h"
#include "host/shell_host.h"
#include "host/testing/fake_shell_for_testing.h"

namespace tavrel {
namespace {

/// What the windows look like to the host.
struct WindowModel {
  bool overlay = false;
  bool toolbox = false;
  bool drawing = false;
  bool webcam = false;
  // Stays -1 until the first overlay opens; closing leaves the last screen in place.
  int overlayScreen = -1;
};

/// A window host whose every operation takes a little while. It fails the test when two
/// operations overlap or the overlay is opened twice, and leaves on each calling thread a copy of
/// the windows as they were after that thread's latest call.
class slowHost : public windowHost {
 public:
  // Being per thread, the copy needs no lock and cannot be changed by a request that another
  // thread makes before this one has checked its reply.
  static WindowModel& seenByThisThread() {
    thread_local WindowModel seen;
    return seen;
  }

  void Close() override {
    apply([](WindowModel& m) { m.overlay = m.toolbox = m.drawing = false; });
  }
  void CloseWebcam() override {
    apply([](WindowModel& m) { m.webcam = false; });
  }
  void HideShareBar() override {
    apply([](WindowModel&) {});
  }
  void MoveOverlay(const screenInfo& s) override {
    apply([&](WindowModel& m) {
      if (m.overlay) m.overlayScreen = s.Index;
    });
  }
  void OpenOverlay(const screenInfo& s) override {
    apply([&](WindowModel& m) {
      EXPECT_FALSE(m.overlay) << "overlay opened twice";
      m.overlay = true;
      // The controller clears its own drawing flag on opening without calling SetDrawing, so the
      // model has to clear it here to stay equal.
      m.drawing = false;
      m.overlayScreen = s.Index;
    });
  }
  void OpenToolbox(const screenInfo&, const std::string&) override {
    apply([](WindowModel& m) { m.toolbox = true; });
  }
  void OpenWebcam(const screenInfo&, const std::string&, const std::string&) override {
    apply([](WindowModel& m) { m.webcam = true; });
  }
  std::vector<screenInfo> Screens() override {
    // The empty change still refreshes the thread's copy. The controller asks for the screens in
    // every request it handles, so even "state", which alters no window, is compared with a
    // current model.
    apply([](WindowModel&) {});
    return {{.Index = 0, .Name = "A", .Width = 1920, .Height = 1080, .Primary = true},
            {.Index = 1, .Name = "B", .X = 1920, .Width = 1920, .Height = 1080}};
  }
  void SetDrawing(bool enabled) override {
    apply([&](WindowModel& m) {
      if (m.overlay) m.drawing = enabled;
    });
  }
  bool ClosedByUser() override {
    apply([](WindowModel&) {});
    // With no close by the user, the controller's state changes only through requests and the
    // closer thread.
    return false;
  }

 private:
  // Runs one change as a window operation. The calls are deliberately not serialized here: that is
  // the controller's job, and a mutex in this class would hide a missing lock there.
  template <typename change>
  void apply(change&& f) {
    // fetch_add returns the count before this call, so 0 means nobody else is inside; a second
    // caller arriving during the sleep gets 1 and fails the test.
    EXPECT_EQ(inside_.fetch_add(1), 0) << "two window operations at once";
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    f(model_);
    // Must come before the decrement, after which another thread may already be changing the
    // model.
    seenByThisThread() = model_;
    inside_.fetch_sub(1);
  }

  std::atomic<int> inside_{0};
  WindowModel model_;  // only touched between the fetch_add and fetch_sub above
};

http::Request post(const std::string& operation, const std::string& body) {
  http::Request request;
  request.method = "POST";
  request.path = std::string(annotationController::prefix) + operation;
  request.body = body;
  request.headers.set("X-Tavrel-Desktop", "1");
  return request;
}

// Many threads issue mixed requests while the main window closes now and then: the requests never
// deadlock or overlap inside the host, and each reply shows the state its own request left.
TEST(AnnotationConcurrency, EveryReplyShowsTheStateAfterItsOwnRequest) {
  slowHost host;
  annotationController controller(host);
  std::atomic<bool> stop{false};
  std::thread closer([&] {
    while (!stop) {
      controller.Close();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });

  std::vector<std::thread> clients;
  for (int t = 0; t < 8; ++t) {
    clients.emplace_back([&, t] {
      // Seeding with the thread's number repeats each client's choices from run to run, though not
      // how the threads interleave.
      std::mt19937 random(t);
      for (int i = 0; i < 150; ++i) {
        // The 7 must match the number of entries in the requests list below, since pick indexes it
        // unchecked.
        const int pick = static_cast<int>(random() % 7);
        const bool enabled = random() % 2 == 0;
        const int index = static_cast<int>(random() % 2);
        const std::vector<std::pair<std::string, std::string>> requests = {
            {"open", "{\"screen\":" + std::to_string(index) + "}"},
            {"draw", std::string("{\"enabled\":") + (enabled ? "true" : "false") + "}"},
            {"screen", "{\"screen\":" + std::to_string(index) + "}"},
            {"close", ""},
            {"state", ""},
            {"webcam-open", ""},
            {"webcam-close", ""}};
        const auto& [operation, body] = requests[pick];
        http::Response response;
        controller.ServeHTTP(response, post(operation, body));
        if (response.status() != 200) {
          // Only "draw" and "screen" answer 409, when the closer or another client has closed the
          // overlay first. A failed ASSERT leaves just this lambda, ending one client while the
          // others go on.
          ASSERT_EQ(response.status(), 409) << operation;
          continue;
        }
        const auto reply = nlohmann::json::parse(response.body());
        const WindowModel seen = slowHost::seenByThisThread();
        const bool open = reply["open"], drawing = reply["drawing"];
        EXPECT_EQ(open, seen.overlay && seen.toolbox) << operation;
        EXPECT_EQ(drawing, seen.drawing) << operation;
        // Before the first open the model's screen is still -1, so screens are compared only while
        // open.
        if (open) {
          EXPECT_EQ(reply["screen"], seen.overlayScreen) << operation;
        }
        if (operation == "open") {
          // The screen asked for is not checked: opening while already open changes nothing, so
          // asking for 1 with the overlay on 0 still replies 0.
          EXPECT_TRUE(open);
        } else if (operation == "close") {
          EXPECT_FALSE(open);
        } else if (operation == "draw") {
          EXPECT_EQ(drawing, enabled);
        } else if (operation == "screen") {
          EXPECT_EQ(reply["screen"], index);
        }
      }
    });
  }
  for (auto& client : clients) client.join();
  stop = true;
  closer.join();
}

// The controller over the shell-backed host, with bubble focus and closing events firing from
// other threads: no deadlock, and every overlay and toolbox opened is closed exactly once.
TEST(AnnotationConcurrency, ShellHostUnderEventsAndRequests) {
  testing::FakeApplication app(
      {{.name = "A", .bounds = {0, 0, 1920, 1080}, .workArea = {}, .primary = true},
       {.name = "B", .bounds = {1920, 0, 1920, 1080}, .workArea = {}, .primary = false}});
  shellHost host(false);
  host.setApp(&app);
  annotationController controller(host);

  std::atomic<bool> stop{false};
  std::thread events([&] {
    while (!stop) {
      for (const auto& window : app.windows()) {
        if (window->settings().name != "webcam") continue;
        window->fireFocus();
        window->fireClosing();
      }
    }
  });
  std::vector<std::thread> clients;
  const std::vector<std::string> operations = {"open",  "draw",        "screen",
                                               "close", "webcam-open", "webcam-close"};
  for (int t = 0; t < 6; ++t) {
    clients.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        http::Response response;
        // Each thread starts at a different operation: thread 2 begins with "screen", thread 5
        // with "webcam-close". One body serves them all because each operation ignores the keys it
        // does not use.
        controller.ServeHTTP(response, post(operations[(i + t) % operations.size()],
                                            R"({"enabled":true,"screen":1})"));
        EXPECT_THAT(response.status(), ::testing::AnyOf(200, 409));
      }
    });
  }
  for (auto& client : clients) client.join();
  stop = true;
  events.join();
  // The last requests may leave the overlay open; this closes it so that the counts below can
  // balance.
  controller.Close();
  host.waitForTasksForTesting();

  const auto log = app.log();
  for (const std::string name : {"annotation-overlay", "annotation-toolbox"}) {
    // Equal totals are required, so 12 openings need 12 closings; a window closed twice or left
    // open shows up as a difference.
    EXPECT_EQ(std::count(log.begin(), log.end(), "open " + name),
              std::count(log.begin(), log.end(), name + ".close()"))
        << name;
  }
}

}  // namespace
}  // namespace tavrel
