/*
 * Turns each window-changing call into one text line, kept in order and passed to an optional
 * listener. The overrides only format their arguments; record does the storing and notifying. One
 * mutex guards the lines and the listener, so calls may come from several threads. The display
 * list is const and is read without the lock.
 */
#include "host/testing/recording_window_host.h"

#include <utility>

namespace tavrel {
namespace {

// Each display starts where the previous one ends: a count of 3 gives X values 0, 1920 and 3840. A
// count of zero or less gives an empty list.
std::vector<screenInfo> sideBySide(int count) {
  std::vector<screenInfo> screens;
  for (int i = 0; i < count; ++i) {
    screens.push_back({.Index = i,
                       .Name = "Display " + std::to_string(i + 1),
                       .X = 1920 * i,
                       .Y = 0,
                       .Width = 1920,
                       .Height = 1080,
                       .Primary = i == 0});
  }
  return screens;
}

}  // namespace

recordingWindowHost::recordingWindowHost(int count) : screens(sideBySide(count)) {}

// Inside the parentheses the name means the parameter, which is moved into the member it hides.
recordingWindowHost::recordingWindowHost(std::vector<screenInfo> screens)
    : screens(std::move(screens)) {}

std::vector<std::string> recordingWindowHost::calls() const {
  std::lock_guard lock(mu);
  return recorded;
}

// The listener stays set; only the lines go.
void recordingWindowHost::clearCalls() {
  std::lock_guard lock(mu);
  recorded.clear();
}

void recordingWindowHost::onCall(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(mu);
  this->listener = std::move(listener);
}

// The listener is copied under the lock but called after its release, so it may itself use calls()
// or clearCalls(); with the non-recursive mutex still held that would deadlock. The price is that
// lines recorded at once on two threads can reach the listener in another order than they are
// stored.
void recordingWindowHost::record(std::string line) {
  std::function<void(const std::string&)> notify;
  {
    std::lock_guard lock(mu);
    recorded.push_back(line);
    notify = listener;
  }
  if (notify) notify(line);
}

void recordingWindowHost::Close() {
  record("Close()");
}

void recordingWindowHost::CloseWebcam() {
  record("CloseWebcam()");
}

void recordingWindowHost::HideShareBar() {
  record("HideShareBar()");
}

void recordingWindowHost::MoveOverlay(const screenInfo& screen) {
  record("MoveOverlay(" + std::to_string(screen.Index) + ")");
}

void recordingWindowHost::OpenOverlay(const screenInfo& screen) {
  record("OpenOverlay(" + std::to_string(screen.Index) + ")");
}

void recordingWindowHost::OpenToolbox(const screenInfo& screen, const std::string& lang) {
  record("OpenToolbox(" + std::to_string(screen.Index) + ", " + lang + ")");
}

void recordingWindowHost::OpenWebcam(const screenInfo& screen, const std::string& camera,
                                     const std::string& lang) {
  record("OpenWebcam(" + std::to_string(screen.Index) + ", " + camera + ", " + lang + ")");
}

std::vector<screenInfo> recordingWindowHost::Screens() {
  return screens;
}

void recordingWindowHost::SetDrawing(bool enabled) {
  record(std::string("SetDrawing(") + (enabled ? "true" : "false") + ")");
}

bool recordingWindowHost::ClosedByUser() {
  return false;
}

}  // namespace tavrel
