#pragma once
// A window host that opens no windows: it reports a fixed set of displays and records every call
// that changes windows, one line each. The loopback harness and the tests use it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/window_host.h"

namespace tavrel {

/// Records window calls against a fixed display list.
class recordingWindowHost : public windowHost {
 public:
  /// `count` displays of 1920×1080 side by side from 0,0, the first primary,
  /// named "Display 1", "Display 2", ...
  explicit recordingWindowHost(int count = 1);
  /// Exactly the given displays.
  explicit recordingWindowHost(std::vector<screenInfo> screens);

  /// Every recorded call so far, oldest first, e.g. "OpenToolbox(1, en)".
  std::vector<std::string> calls() const;
  /// Forgets the recorded calls.
  void clearCalls();
  /// Also hands each recorded line to `listener` (for example to log it); set before use.
  void onCall(std::function<void(const std::string&)> listener);

  /// Records "Close()".
  void Close() override;
  /// Records "CloseWebcam()".
  void CloseWebcam() override;
  /// Records "HideShareBar()".
  void HideShareBar() override;
  /// Records "MoveOverlay(<index>)".
  void MoveOverlay(const screenInfo& screen) override;
  /// Records "OpenOverlay(<index>)".
  void OpenOverlay(const screenInfo& screen) override;
  /// Records "OpenToolbox(<index>, <lang>)".
  void OpenToolbox(const screenInfo& screen, const std::string& lang) override;
  /// Records "OpenWebcam(<index>, <camera>, <lang>)".
  void OpenWebcam(const screenInfo& screen, const std::string& camera,
                  const std::string& lang) override;
  /// The fixed display list; not recorded.
  std::vector<screenInfo> Screens() override;
  /// Records "SetDrawing(true)" or "SetDrawing(false)".
  void SetDrawing(bool enabled) override;
  /// Its windows exist only as records, which nobody closes from outside: always false.
  bool ClosedByUser() override;

 private:
  void record(std::string line);

  const std::vector<screenInfo> screens;
  mutable std::mutex mu;
  std::vector<std::string> recorded;
  std::function<void(const std::string&)> listener;
};

}  // namespace tavrel
