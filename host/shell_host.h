#pragma once
// The window host on top of the desktop shell: it opens the overlay, the toolbox and the webcam
// bubble with fixed settings, places them on a display, and switches the overlay between letting
// the mouse through and taking it.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "host/window_host.h"
#include "shell/shell.h"

namespace tavrel {

/// The annotation windows as shell windows.
class shellHost : public windowHost {
 public:
  /// With `noProtect` the toolbox stays visible to screen capture.
  explicit shellHost(bool noProtect);

  /// Sets the application the windows open in; until then there are no displays and no windows.
  void setApp(shell::Application* app);
  /// Waits until every task started by a window event has finished.
  void waitForTasksForTesting();

  /// Closes the toolbox, then the overlay, and stops the drawing hotkey.
  void Close() override;
  /// Closes the webcam bubble, outside the lock.
  void CloseWebcam() override;
  /// This platform has no screen-sharing bar.
  void HideShareBar() override;
  /// Moves the overlay to the display's corner, then resizes it to the display.
  void MoveOverlay(const screenInfo& screen) override;
  /// Opens the transparent overlay over the whole display, letting the mouse through.
  void OpenOverlay(const screenInfo& screen) override;
  /// Opens the toolbox centred 24 points below the display's top edge.
  void OpenToolbox(const screenInfo& screen, const std::string& lang) override;
  /// Opens the webcam bubble 24 points in from the bottom-right of the display's work area.
  void OpenWebcam(const screenInfo& screen, const std::string& camera,
                  const std::string& lang) override;
  /// The shell's displays, in its order.
  std::vector<screenInfo> Screens() override;
  /// Lets the overlay take the mouse and focuses it, or lets the mouse through again.
  void SetDrawing(bool enabled) override;
  /// True once the window manager closed the overlay or the toolbox of the open pair.
  bool ClosedByUser() override;

 private:
  /// The windows and the lock that guards them. Event tasks hold it by shared pointer, so a task
  /// that outlives the host still finds them.
  struct WindowSet {
    std::mutex mu;
    shell::WindowHandle overlay;
    shell::WindowHandle toolbox;
    shell::WindowHandle webcam;
    std::function<void()> stopKey;
    bool closedByUser = false;

    std::mutex tasksMu;
    std::condition_variable tasksDone;
    int runningTasks = 0;
  };

  /// Runs `work` on a task of its own, unless the host is gone.
  static void startTask(const std::weak_ptr<WindowSet>& state,
                        std::function<void(WindowSet&)> work);
  /// Raises the overlay and toolbox above the bubble; here their levels already do, so it only
  /// waits for any window operation in progress.
  static void raiseDrawing(WindowSet& windows);
  /// Closes whatever is left of the toolbox and overlay pair; `windows.mu` is held.
  static void closeAnnotationLocked(WindowSet& windows);
  /// When the window manager closes `window` (the overlay or the toolbox) while it is still
  /// open here, closes its partner too and marks the pair closed by the user.
  void watchClosing(const shell::WindowHandle& window);

  std::atomic<shell::Application*> app{nullptr};
  const bool noProtect;
  const std::shared_ptr<WindowSet> state = std::make_shared<WindowSet>();
};

}  // namespace tavrel
