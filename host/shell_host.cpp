/*
 * Opens, moves and closes the annotation windows and the webcam bubble through the shell, and
 * notices when the user closes one. The handles live in a shared WindowSet whose mu guards them;
 * tasksMu guards only the count of running tasks. Window events never take mu themselves:
 * startTask passes the work to a thread, which locks mu and checks that the window is still the
 * one held. Until setApp has supplied an application, the opening methods return without effect.
 */
#include "host/shell_host.h"

#include <thread>
#include <utility>

#include "base/text.h"
#include "host/keep_above.h"

namespace tavrel {
namespace {

constexpr shell::Colour transparent{0, 0, 0, 0};
constexpr shell::Colour opaqueBlack{0, 0, 0, 255};

// What every annotation window shares: frameless, fixed above other applications, and kept out
// of the task bar.
shell::WindowSettings floating(std::string name, std::string title, std::string url) {
  shell::WindowSettings settings;
  settings.name = std::move(name);
  settings.title = std::move(title);
  settings.url = std::move(url);
  settings.frameless = true;
  settings.alwaysOnTop = true;
  settings.skipTaskbar = true;
  return settings;
}

// True when `closing` still names the window `current` holds.
bool sameWindow(const std::weak_ptr<shell::Window>& closing, const shell::WindowHandle& current) {
  // Compares ownership, not addresses, so it works even after the closed window has been
  // destroyed, and a new window at the same address does not match. The first test is needed
  // because an empty pointer would otherwise equal an empty weak one.
  return current && !closing.owner_before(current) && !current.owner_before(closing);
}

// This platform registers no drawing hotkey; the stop function has nothing to undo.
std::function<void()> startHotkey() {
  return [] {};
}

}  // namespace

shellHost::shellHost(bool noProtect) : noProtect(noProtect) {}

// The pointer is borrowed, so the application must outlive its use here. Methods load it once into
// a local, so that the null check and the calls after it see the same value.
void shellHost::setApp(shell::Application* application) {
  app = application;
}

void shellHost::waitForTasksForTesting() {
  std::unique_lock lock(state->tasksMu);
  // The count is tested under tasksMu, so a task that ends just before the wait cannot be missed.
  // With no task running this returns at once.
  state->tasksDone.wait(lock, [&] { return state->runningTasks == 0; });
}

void shellHost::startTask(const std::weak_ptr<WindowSet>& weak,
                          std::function<void(WindowSet&)> work) {
  // The thread takes this shared pointer along, which keeps the locks and handles alive even if
  // the host is destroyed meanwhile.
  std::shared_ptr<WindowSet> held = weak.lock();
  if (!held) return;
  {
    std::lock_guard lock(held->tasksMu);
    // Counted before the thread exists; counting inside it would let waitForTasksForTesting see
    // zero before the work had begun.
    ++held->runningTasks;
  }
  std::thread([held, work = std::move(work)] {
    // Runs without tasksMu, so work is free to lock mu and other tasks can start or finish
    // meanwhile.
    work(*held);
    std::lock_guard lock(held->tasksMu);
    --held->runningTasks;
    held->tasksDone.notify_all();
  }).detach();
}

void shellHost::raiseDrawing(WindowSet& windows) {
  std::lock_guard lock(windows.mu);
}

std::vector<screenInfo> shellHost::Screens() {
  shell::Application* application = app;
  if (!application) return {};
  std::vector<screenInfo> screens;
  for (const shell::Display& display : application->displays()) {
    // The size before the push is the index, so the first display gets 0. OpenWebcam later uses
    // this index to find the display again.
    screens.push_back({.Index = static_cast<int>(screens.size()),
                       .Name = display.name,
                       .X = display.bounds.x,
                       .Y = display.bounds.y,
                       .Width = display.bounds.width,
                       .Height = display.bounds.height,
                       .Primary = display.primary});
  }
  return screens;
}

void shellHost::OpenOverlay(const screenInfo& screen) {
  shell::Application* application = app;
  if (!application) return;
  std::lock_guard lock(state->mu);
  shell::WindowSettings settings =
      floating("annotation-overlay", "Tavrel overlay", "/desktop-annotation/overlay.html");
  settings.position = {screen.X, screen.Y};
  settings.width = screen.Width;
  settings.height = screen.Height;
  settings.resizable = false;
  settings.background = shell::Background::transparent;
  settings.backgroundColour = transparent;
  settings.level = shell::WindowLevel::modalPanel;
  state->overlay = application->openWindow(settings);
  // A new overlay begins a new pair, so the answer about the previous pair is dropped, even when
  // the window could not be opened.
  state->closedByUser = false;
  if (!state->overlay) return;
  // Drawing starts off: clicks go to whatever lies beneath.
  state->overlay->setIgnoreMouse(true);
  watchClosing(state->overlay);
}

void shellHost::OpenToolbox(const screenInfo& screen, const std::string& lang) {
  shell::Application* application = app;
  if (!application) return;
  // An empty display list counts as one display and gives the narrower toolbox.
  const std::size_t displayCount = Screens().size();
  std::lock_guard lock(state->mu);
  // With several displays the toolbox shows one more button, to switch display.
  const int width = displayCount <= 1 ? 480 : 507;
  shell::WindowSettings settings =
      floating("annotation-toolbox", "Tavrel",
               "/desktop-annotation/toolbox.html?lang=" + text::escapeQueryComponent(lang));
  // The integer division drops the half toward zero. At X 1440 with width 1920, (1920 - 507) / 2
  // is 706 and the toolbox lands at 2146; on a display 500 wide, -7 / 2 gives -3.
  settings.position = {screen.X + (screen.Width - width) / 2, screen.Y + 24};
  settings.width = width;
  settings.height = 42;
  settings.resizable = false;
  settings.background = shell::Background::transparent;
  settings.backgroundColour = transparent;
  settings.level = shell::WindowLevel::status;
  settings.contentProtection = !noProtect;
  state->toolbox = application->openWindow(settings);
  // The overlay is passed as it stands now, so it has to be opened before the toolbox to be
  // included.
  keepAbove(*application, state->toolbox, state->overlay);
  state->stopKey = startHotkey();
  if (state->toolbox) watchClosing(state->toolbox);
}

void shellHost::SetDrawing(bool enabled) {
  std::lock_guard lock(state->mu);
  // After a close the handle is empty, so a late request from the toolbox does nothing.
  if (!state->overlay) return;
  state->overlay->setIgnoreMouse(!enabled);
  // Focus brings the keyboard along, for the overlay's shortcuts and Escape.
  if (enabled) state->overlay->focus();
}

void shellHost::MoveOverlay(const screenInfo& screen) {
  std::lock_guard lock(state->mu);
  if (!state->overlay) return;
  state->overlay->setPosition(screen.X, screen.Y);
  state->overlay->setSize(screen.Width, screen.Height);
}

void shellHost::Close() {
  std::lock_guard lock(state->mu);
  closeAnnotationLocked(*state);
}

void shellHost::closeAnnotationLocked(WindowSet& windows) {
  // Both handles are cleared before mu is released. A closing task caused by these calls therefore
  // finds no matching window and does not take the close for the user's, and a second call has
  // nothing left to close.
  if (windows.toolbox) windows.toolbox->close();
  if (windows.overlay) windows.overlay->close();
  windows.overlay.reset();
  windows.toolbox.reset();
  if (windows.stopKey) {
    windows.stopKey();
    // Cleared so that a repeated close does not stop the same hotkey twice.
    windows.stopKey = nullptr;
  }
}

bool shellHost::ClosedByUser() {
  std::lock_guard lock(state->mu);
  return state->closedByUser;
}

void shellHost::watchClosing(const shell::WindowHandle& window) {
  // The listener holds only weak pointers: a strong one to the window would let the window keep
  // itself alive through its own listener.
  const std::weak_ptr<WindowSet> weakState = state;
  const std::weak_ptr<shell::Window> closing = window;
  window->onClosing([weakState, closing] {
    // closeAnnotationLocked calls close() with mu held, so a listener run from inside that call
    // would deadlock if it locked mu itself.
    startTask(weakState, [closing](WindowSet& windows) {
      std::lock_guard lock(windows.mu);
      // A window the host closed itself, or one of an older pair, is already forgotten.
      if (!sameWindow(closing, windows.overlay) && !sameWindow(closing, windows.toolbox)) return;
      // The window the user closed gets a close() call too, as the pair is always shut the same
      // way.
      closeAnnotationLocked(windows);
      windows.closedByUser = true;
    });
  });
}

void shellHost::HideShareBar() {}

void shellHost::OpenWebcam(const screenInfo& screen, const std::string& camera,
                           const std::string& lang) {
  shell::Application* application = app;
  if (!application) return;
  shell::Rect area{screen.X, screen.Y, screen.Width, screen.Height};
  const std::vector<shell::Display> displays = application->displays();
  // The index may come from an older display list, so it is checked against the current one. A
  // work area of zero width counts as unknown, and the given bounds stay in use.
  if (screen.Index >= 0 && screen.Index < static_cast<int>(displays.size()) &&
      displays[screen.Index].workArea.width > 0) {
    area = displays[screen.Index].workArea;
  }

  std::lock_guard lock(state->mu);
  // An open bubble stays where the user put it.
  if (state->webcam) return;
  shell::WindowSettings settings =
      floating("webcam", "Tavrel webcam",
               "/desktop-annotation/webcam.html?camera=" + text::escapeQueryComponent(camera) +
                   "&lang=" + text::escapeQueryComponent(lang));
  // 344 is the width 320 plus a margin of 24, and 204 is the height 180 plus 24. A work area at
  // 1920,30 of 1280 by 1000 puts the bubble at 2856,826.
  settings.position = {area.x + area.width - 344, area.y + area.height - 204};
  settings.width = 320;
  settings.height = 180;
  settings.minWidth = 160;
  settings.minHeight = 90;
  settings.resizable = true;
  settings.background = shell::Background::solid;
  settings.backgroundColour = opaqueBlack;
  const shell::WindowHandle webcam = application->openWindow(settings);
  // Nothing has been stored yet, so after a failed opening the next request tries again.
  if (!webcam) return;
  state->webcam = webcam;
  keepAbove(*application, webcam, nullptr);

  // Event listeners run on the shell's event tasks and must not wait for the lock there.
  const std::weak_ptr<WindowSet> weakState = state;
  webcam->onFocus([weakState] { startTask(weakState, raiseDrawing); });
  const std::weak_ptr<shell::Window> closing = webcam;
  webcam->onClosing([weakState, closing] {
    startTask(weakState, [closing](WindowSet& windows) {
      std::lock_guard lock(windows.mu);
      // A newer bubble opened since this one was closed is left alone.
      if (sameWindow(closing, windows.webcam)) windows.webcam.reset();
    });
  });
  // mu is still held here, so the task can only proceed once this method has returned.
  if (state->overlay) startTask(state, raiseDrawing);
}

void shellHost::CloseWebcam() {
  shell::WindowHandle webcam;
  {
    std::lock_guard lock(state->mu);
    // Emptying the handle under the lock lets a new bubble open at once, and the closing event of
    // the old one no longer matches anything.
    webcam = std::move(state->webcam);
    state->webcam.reset();
  }
  if (webcam) webcam->close();
}

}  // namespace tavrel
