/*
 * Runs shellHost against a fake application that records opened windows and logs the calls made on
 * them. A table of cases compares the settings of a single opened window with expected values; the
 * fixture tests then follow sequences of opening, drawing, moving and closing through the log.
 * Tests that fire a focus or closing event call waitForTasksForTesting before checking, because
 * the host handles those events on other threads. The last test uses a host that was never given
 * an application.
 */
#include "host/shell_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "host/testing/fake_shell_for_testing.h"

namespace tavrel {
namespace {

using ::testing::ElementsAre;
using testing::FakeApplication;
using ::testing::IsEmpty;

// Every field of a settings record, one per line, so a mismatch names the field.
std::string describe(const shell::WindowSettings& s) {
  // Two records are compared by this text alone, so a field added to WindowSettings must be added
  // here as well, or a difference in it goes unnoticed. A missing position is written as
  // "centred".
  std::ostringstream out;
  const auto colour = [](const shell::Colour& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
  };
  out << "name " << s.name << "\ntitle " << s.title << "\nurl " << s.url << "\nsize " << s.width
      << "x" << s.height << "\nminimum " << s.minWidth << "x" << s.minHeight << "\nposition "
      << (s.position ? std::to_string(s.position->first) + "," + std::to_string(s.position->second)
                     : "centred")
      << "\nstartMaximised " << s.startMaximised << "\nframeless " << s.frameless << "\nresizable "
      << s.resizable << "\nalwaysOnTop " << s.alwaysOnTop << "\nbackground "
      << (s.background == shell::Background::transparent ? "transparent" : "solid")
      << "\nbackgroundColour " << colour(s.backgroundColour) << "\nlevel "
      << static_cast<int>(s.level) << "\ncontentProtection " << s.contentProtection
      << "\nignoreMouse " << s.ignoreMouse << "\nopenInspector " << s.openInspector << "\ntitleBar "
      << static_cast<int>(s.titleBar) << "\nfullScreenNone " << s.fullScreenNone << "\nskipTaskbar "
      << s.skipTaskbar << "\n";
  return out.str();
}

// The display at x 0 is the primary one, and the name comes from x, so D1920 starts at 1920. With
// the default work area its width is zero, which makes the host fall back to the bounds of the
// given screen.
shell::Display display(int x, int width, shell::Rect workArea = {}) {
  return {.name = "D" + std::to_string(x),
          .bounds = {x, 0, width, 1080},
          .workArea = workArea,
          .primary = x == 0};
}

// Builds the screen passed to the host, which need not agree with the fake's displays; some cases
// differ on purpose.
screenInfo screenOf(int index, int x, int width, int y = 0, int height = 1080) {
  return {.Index = index, .Name = "S", .X = x, .Y = y, .Width = width, .Height = height};
}

// Repeats the host's shared settings by hand instead of reusing them, so that a change on the
// host's side shows up as a mismatch.
shell::WindowSettings floating(std::string name, std::string title, std::string url) {
  shell::WindowSettings s;
  s.name = std::move(name);
  s.title = std::move(title);
  s.url = std::move(url);
  s.frameless = true;
  s.alwaysOnTop = true;
  s.skipTaskbar = true;
  return s;
}

// The arguments are the bounds of the display itself, as the overlay has no margin.
shell::WindowSettings overlayAt(int x, int y, int width, int height) {
  shell::WindowSettings s =
      floating("annotation-overlay", "Tavrel overlay", "/desktop-annotation/overlay.html");
  s.position = {x, y};
  s.width = width;
  s.height = height;
  s.resizable = false;
  s.background = shell::Background::transparent;
  s.backgroundColour = {0, 0, 0, 0};
  s.level = shell::WindowLevel::modalPanel;
  return s;
}

// lang is expected in its escaped form, and x and y are final positions, so the cases carry the
// results of the host's arithmetic. protect is the opposite of the host's noProtect.
shell::WindowSettings toolboxAt(int x, int y, int width, std::string lang, bool protect = true) {
  shell::WindowSettings s =
      floating("annotation-toolbox", "Tavrel", "/desktop-annotation/toolbox.html?lang=" + lang);
  s.position = {x, y};
  s.width = width;
  s.height = 42;
  s.resizable = false;
  s.background = shell::Background::transparent;
  s.backgroundColour = {0, 0, 0, 0};
  s.level = shell::WindowLevel::status;
  s.contentProtection = protect;
  return s;
}

// query is the whole escaped query string, which also fixes the order of camera before lang.
shell::WindowSettings webcamAt(int x, int y, std::string query) {
  shell::WindowSettings s =
      floating("webcam", "Tavrel webcam", "/desktop-annotation/webcam.html?" + query);
  s.position = {x, y};
  s.width = 320;
  s.height = 180;
  s.minWidth = 160;
  s.minHeight = 90;
  s.resizable = true;
  s.background = shell::Background::solid;
  s.backgroundColour = {0, 0, 0, 255};
  return s;
}

// The member defaults let a case name only what matters to it; leaving out displays means an
// application without any.
struct SettingsCase {
  std::string name{};
  std::vector<shell::Display> displays{};
  bool noProtect = false;
  std::function<void(shellHost&)> open{};
  shell::WindowSettings expected{};
};

class WindowSettingsTable : public ::testing::TestWithParam<SettingsCase> {};

// Each window opens from exactly its fixed settings, placed by the display it is given.
TEST_P(WindowSettingsTable, OpensWithTheseSettings) {
  const SettingsCase& c = GetParam();
  // Declared before the host, so it is destroyed after it and the host's pointer stays valid.
  FakeApplication app(c.displays);
  shellHost host(c.noProtect);
  host.setApp(&app);
  c.open(host);
  const auto windows = app.windows();
  // Stops the test here on a wrong count, because the next line reads the first window.
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(describe(windows[0]->settings()), describe(c.expected));
  // Lets running tasks finish before the host and the application go out of scope.
  host.waitForTasksForTesting();
}

// Neither list gives work areas, so a webcam case using them is placed by the screen it passes.
const std::vector<shell::Display> one = {display(0, 1920)};
const std::vector<shell::Display> two = {display(0, 1920), display(1920, 1920)};

// The toolbox is centred and 24 below the top: (1920 - 480) / 2 is 720, and a top of 10 gives 34.
// With bounds 100,50 and 1000 by 700 the bubble lands at 756,546. Index 3 exists in no list, so
// that case uses the full height of 1080 and gets 876, where the work area of 1040 would give 836.
// Escaping turns a space into +, and é into its two UTF-8 bytes, but leaves ~_.- alone.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowSettingsTable,
    ::testing::Values(
        SettingsCase{.name = "OverlayCoversTheDisplay",
                     .displays = two,
                     .open = [](shellHost& h) { h.OpenOverlay(screenOf(1, 1920, 1920, -40, 900)); },
                     .expected = overlayAt(1920, -40, 1920, 900)},
        SettingsCase{.name = "ToolboxOneDisplay",
                     .displays = one,
                     .open = [](shellHost& h) { h.OpenToolbox(screenOf(0, 0, 1920, 10), "en"); },
                     .expected = toolboxAt(720, 34, 480, "en")},
        SettingsCase{.name = "ToolboxTwoDisplaysTruncatesTheHalf",
                     .displays = two,
                     .open = [](shellHost& h) { h.OpenToolbox(screenOf(1, 1440, 1920), "ja"); },
                     .expected = toolboxAt(2146, 24, 507, "ja")},
        SettingsCase{.name = "ToolboxWiderThanDisplayTruncatesTowardZero",
                     .displays = two,
                     .open = [](shellHost& h) { h.OpenToolbox(screenOf(0, 0, 500), "vi"); },
                     .expected = toolboxAt(-3, 24, 507, "vi")},
        SettingsCase{.name = "ToolboxNoDisplaysCountsAsOne",
                     .open = [](shellHost& h) { h.OpenToolbox(screenOf(0, -1920, 1920), "en"); },
                     .expected = toolboxAt(-1200, 24, 480, "en")},
        SettingsCase{
            .name = "ToolboxLanguageIsQueryEscaped",
            .displays = one,
            .open = [](shellHost& h) { h.OpenToolbox(screenOf(0, 0, 1920), "a b&c/é~_.-"); },
            .expected = toolboxAt(720, 24, 480, "a+b%26c%2F%C3%A9~_.-")},
        SettingsCase{.name = "ToolboxVisibleToCaptureWithNoProtect",
                     .displays = one,
                     .noProtect = true,
                     .open = [](shellHost& h) { h.OpenToolbox(screenOf(0, 0, 1920), "en"); },
                     .expected = toolboxAt(720, 24, 480, "en", false)},
        SettingsCase{.name = "WebcamInWorkArea",
                     .displays = {display(0, 1920), display(1920, 1280, {1920, 30, 1280, 1000})},
                     .open = [](shellHost& h) { h.OpenWebcam(screenOf(1, 1920, 1280), "c", "ja"); },
                     .expected = webcamAt(2856, 826, "camera=c&lang=ja")},
        SettingsCase{
            .name = "WebcamWorkAreaOfZeroWidthUsesGivenBounds",
            .displays = {display(0, 1920, {0, 0, 0, 1000})},
            .open = [](shellHost& h) { h.OpenWebcam(screenOf(0, 100, 1000, 50, 700), "", "en"); },
            .expected = webcamAt(756, 546, "camera=&lang=en")},
        SettingsCase{.name = "WebcamUnknownIndexUsesGivenBounds",
                     .displays = {display(0, 1920, {0, 0, 1920, 1040})},
                     .open = [](shellHost& h) { h.OpenWebcam(screenOf(3, 0, 1920), "", "en"); },
                     .expected = webcamAt(1576, 876, "camera=&lang=en")},
        SettingsCase{
            .name = "WebcamCameraIsQueryEscaped",
            .displays = one,
            .open = [](shellHost& h) { h.OpenWebcam(screenOf(0, 0, 1920), "Ab+/=9 x", "vi"); },
            .expected = webcamAt(1576, 876, "camera=Ab%2B%2F%3D9+x&lang=vi")}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// Gives each test two displays and an attached host. Members are destroyed in reverse order, so
// app has to stay declared before host.
class ShellHostWindows : public ::testing::Test {
 protected:
  ShellHostWindows() { host.setApp(&app); }
  // A task still running could call into windows of the fake, so the test waits before the members
  // are destroyed.
  ~ShellHostWindows() override { host.waitForTasksForTesting(); }

  // The log lines written since the last call.
  std::vector<std::string> newLog() {
    const auto all = app.log();
    // Skips the lines that earlier calls have returned; the cast is there because iterator offsets
    // are signed.
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }

  FakeApplication app{two};
  shellHost host{false};
  std::size_t seen = 0;
};

// The display list comes from the shell, indexed in its order.
TEST_F(ShellHostWindows, ScreensFollowTheShell) {
  EXPECT_THAT(host.Screens(), ElementsAre(screenInfo{0, "D0", 0, 0, 1920, 1080, true},
                                          screenInfo{1, "D1920", 1920, 0, 1920, 1080, false}));
  // This host never gets an application, which must give an empty list and not a failure.
  shellHost unattached(false);
  EXPECT_THAT(unattached.Screens(), IsEmpty());
}

// The overlay lets clicks through from the start; the toolbox and overlay then take first clicks.
TEST_F(ShellHostWindows, OpeningMarksToolboxThenOverlayOnTheUiThread) {
  host.OpenOverlay(screenOf(0, 0, 1920));
  host.OpenToolbox(screenOf(0, 0, 1920), "en");
  // The handle lines come after both windows exist and name the toolbox first, the order in which
  // OpenToolbox passes them to keepAbove.
  EXPECT_THAT(
      newLog(),
      ElementsAre("open annotation-overlay", "annotation-overlay.setIgnoreMouse(true)",
                  "open annotation-toolbox", "annotation-toolbox.nativeHandle() on UI thread",
                  "annotation-overlay.nativeHandle() on UI thread"));
}

// Drawing on takes the mouse and the keyboard; off lets the mouse through; without an overlay
// nothing happens.
TEST_F(ShellHostWindows, SetDrawingSwitchesTheOverlay) {
  // No overlay is open yet, so this call must leave the log empty.
  host.SetDrawing(true);
  EXPECT_THAT(newLog(), IsEmpty());
  host.OpenOverlay(screenOf(0, 0, 1920));
  // Discards the lines from opening, so that the next check sees only the drawing calls.
  newLog();
  host.SetDrawing(true);
  host.SetDrawing(false);
  EXPECT_THAT(newLog(),
              ElementsAre("annotation-overlay.setIgnoreMouse(false)", "annotation-overlay.focus()",
                          "annotation-overlay.setIgnoreMouse(true)"));
}

// Moving takes the overlay's corner first, then its size; the toolbox stays.
TEST_F(ShellHostWindows, MoveOverlayMovesOnlyTheOverlay) {
  // The host does not remember this request; the overlay opened afterwards uses its own screen.
  host.MoveOverlay(screenOf(1, 1920, 1920));
  EXPECT_THAT(newLog(), IsEmpty());
  host.OpenOverlay(screenOf(0, 0, 1920));
  host.OpenToolbox(screenOf(0, 0, 1920), "en");
  newLog();
  // The y of 8 and the height of 1024 differ from the defaults, so a mixed-up or ignored argument
  // would show in the log.
  host.MoveOverlay(screenOf(1, 1920, 1280, 8, 1024));
  EXPECT_THAT(newLog(), ElementsAre("annotation-overlay.setPosition(1920, 8)",
                                    "annotation-overlay.setSize(1280, 1024)"));
}

// Close shuts the toolbox, then the overlay, once; the bubble stays open.
TEST_F(ShellHostWindows, CloseShutsToolboxThenOverlayAndLeavesTheBubble) {
  // Closing before anything is open must be harmless.
  host.Close();
  EXPECT_THAT(newLog(), IsEmpty());
  host.OpenOverlay(screenOf(0, 0, 1920));
  host.OpenToolbox(screenOf(0, 0, 1920), "en");
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  newLog();
  host.Close();
  // The first call cleared the handles, so this one and the SetDrawing after it add no lines.
  host.Close();
  host.SetDrawing(true);
  EXPECT_THAT(newLog(), ElementsAre("annotation-toolbox.close()", "annotation-overlay.close()"));
  // The bubble has a handle of its own that Close does not touch, so it is still there to be
  // closed.
  host.CloseWebcam();
  EXPECT_THAT(newLog(), ElementsAre("webcam.close()"));
}

// A second bubble request neither opens a window nor moves or focuses the open one.
TEST_F(ShellHostWindows, OpenWebcamTwiceKeepsOneBubble) {
  host.OpenWebcam(screenOf(0, 0, 1920), "a", "en");
  EXPECT_THAT(newLog(), ElementsAre("open webcam", "webcam.nativeHandle() on UI thread"));
  // Asks for another screen, camera and language, none of which may reach the open bubble.
  host.OpenWebcam(screenOf(1, 1920, 1920), "b", "ja");
  // Focus starts a raiseDrawing task, which only takes the lock; waiting for it makes the empty
  // log meaningful.
  app.windows()[0]->fireFocus();
  host.waitForTasksForTesting();
  EXPECT_THAT(newLog(), IsEmpty());
}

// When the user closes the bubble, the next request opens a new one.
TEST_F(ShellHostWindows, UserClosingTheBubbleForgetsIt) {
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  // Plays the part of the window manager; the host itself has not called close().
  app.windows()[0]->fireClosing();
  // Until the task has run, the host still holds the old bubble and would ignore the next request.
  host.waitForTasksForTesting();
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  // The fake keeps closed windows in its list, so two means that a second one was opened.
  EXPECT_EQ(app.windows().size(), 2u);
}

// A late closing event of an old bubble leaves the newer bubble in place.
TEST_F(ShellHostWindows, LateClosingOfOldBubbleKeepsTheNewOne) {
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  host.CloseWebcam();
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  // Index 0 is the first bubble, as the fake lists windows in the order they were opened.
  app.windows()[0]->fireClosing();
  host.waitForTasksForTesting();
  // Serves as a probe: had the late event cleared the newer handle, this request would open a
  // third window.
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  EXPECT_EQ(app.windows().size(), 2u);
  host.CloseWebcam();
  // The host can only log this close if it still holds the newer bubble.
  EXPECT_EQ(app.log().back(), "webcam.close()");
}

// When the window manager closes the toolbox or the overlay, the host closes its partner and
// reports the pair closed by the user until the next overlay opens.
TEST_F(ShellHostWindows, UserClosingEitherAnnotationWindowClosesThePair) {
  // Both rounds use the same host, so the second also shows that opening an overlay resets
  // ClosedByUser.
  for (const std::string closed : {"annotation-toolbox", "annotation-overlay"}) {
    host.OpenOverlay(screenOf(0, 0, 1920));
    host.OpenToolbox(screenOf(0, 0, 1920), "en");
    EXPECT_FALSE(host.ClosedByUser()) << closed;
    newLog();
    // In the second round the list still holds the first round's windows, so an old window of the
    // same name fires as well and has to be ignored.
    for (const auto& window : app.windows()) {
      if (window->settings().name == closed) window->fireClosing();
    }
    host.waitForTasksForTesting();
    EXPECT_TRUE(host.ClosedByUser()) << closed;
    // The log shows one close for each window, the one the user closed included, with the toolbox
    // first in both rounds.
    EXPECT_THAT(newLog(), ElementsAre("annotation-toolbox.close()", "annotation-overlay.close()"))
        << closed;
    // The pair was forgotten when the event was handled, so a later Close finds nothing to do.
    host.Close();
    EXPECT_THAT(newLog(), IsEmpty()) << closed;
  }
}

// Closing events of windows the host closed itself, or of an older pair, change nothing.
TEST_F(ShellHostWindows, LateClosingOfAnOldPairKeepsTheNewOne) {
  host.OpenOverlay(screenOf(0, 0, 1920));
  host.OpenToolbox(screenOf(0, 0, 1920), "en");
  host.Close();
  host.OpenOverlay(screenOf(0, 0, 1920));
  host.OpenToolbox(screenOf(0, 0, 1920), "en");
  newLog();
  // Indexes 0 and 1 are the overlay and toolbox of the first pair; the open pair has 2 and 3.
  app.windows()[0]->fireClosing();
  app.windows()[1]->fireClosing();
  // Without this wait the checks could pass simply because the tasks had not run yet.
  host.waitForTasksForTesting();
  EXPECT_FALSE(host.ClosedByUser());
  EXPECT_THAT(newLog(), IsEmpty());
}

// Without an application nothing opens and nothing fails.
TEST(ShellHostUnattached, OpensNothing) {
  // setApp is deliberately not called, so the opening methods return early and the later calls
  // find empty handles.
  shellHost host(false);
  host.OpenOverlay(screenOf(0, 0, 1920));
  host.OpenToolbox(screenOf(0, 0, 1920), "en");
  host.OpenWebcam(screenOf(0, 0, 1920), "", "en");
  host.SetDrawing(true);
  host.Close();
  host.CloseWebcam();
  EXPECT_THAT(host.Screens(), IsEmpty());
}

}  // namespace
}  // namespace tavrel
