#pragma once
// A shell application for tests that opens no windows: it reports the displays it is given,
// records every window it is asked for and every window operation in one ordered log, and fires
// window events when the test says so, from a thread other than the caller's, as the shell does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/shell.h"

namespace tavrel::testing {

class FakeApplication;

/// A window that records what is done to it in its application's log.
class FakeWindow : public shell::Window {
 public:
  FakeWindow(FakeApplication& app, shell::WindowSettings settings)
      : app(app), openedWith(std::move(settings)) {}

  /// The settings the window was opened with.
  const shell::WindowSettings& settings() const { return openedWith; }
  /// Runs the focus listeners on another thread and waits for them.
  void fireFocus() { fire(focusListeners); }
  /// Runs the closing listeners on another thread and waits for them.
  void fireClosing() { fire(closingListeners); }

  void setPosition(int x, int y) override {
    log("setPosition(" + std::to_string(x) + ", " + std::to_string(y) + ")");
  }
  void setSize(int width, int height) override {
    log("setSize(" + std::to_string(width) + ", " + std::to_string(height) + ")");
  }
  void focus() override { log("focus()"); }
  void show() override { log("show()"); }
  void unminimise() override { log("unminimise()"); }
  void close() override { log("close()"); }
  void setIgnoreMouse(bool ignore) override {
    log(std::string("setIgnoreMouse(") + (ignore ? "true" : "false") + ")");
  }
  void* nativeHandle() override;
  void onFocus(std::function<void()> listener) override {
    std::lock_guard lock(mu);
    focusListeners.push_back(std::move(listener));
  }
  void onClosing(std::function<void()> listener) override {
    std::lock_guard lock(mu);
    closingListeners.push_back(std::move(listener));
  }

 private:
  void log(const std::string& what);
  void fire(const std::vector<std::function<void()>>& listeners) {
    std::vector<std::function<void()>> copy;
    {
      std::lock_guard lock(mu);
      copy = listeners;
    }
    std::thread([copy] {
      for (const auto& listener : copy) listener();
    }).join();
  }

  FakeApplication& app;
  const shell::WindowSettings openedWith;
  std::mutex mu;
  std::vector<std::function<void()>> focusListeners;
  std::vector<std::function<void()>> closingListeners;
};

/// An application with a fixed display list and an ordered log of window work.
class FakeApplication : public shell::Application {
 public:
  explicit FakeApplication(std::vector<shell::Display> displays = {})
      : screens(std::move(displays)) {}

  /// Every window opened so far, oldest first.
  std::vector<std::shared_ptr<FakeWindow>> windows() const {
    std::lock_guard lock(mu);
    return opened;
  }
  /// The log: "open <name>", "<name>.<operation>", and "<name>.nativeHandle() on UI thread" for a
  /// handle asked for inside invokeSync.
  std::vector<std::string> log() const {
    std::lock_guard lock(mu);
    return lines;
  }
  /// Appends one line to the log.
  void append(const std::string& line) {
    std::lock_guard lock(mu);
    lines.push_back(line);
  }
  /// True while invokeSync runs its work on this thread.
  static bool onUiThread() { return uiThread(); }

  shell::WindowHandle openWindow(const shell::WindowSettings& settings) override {
    auto window = std::make_shared<FakeWindow>(*this, settings);
    std::lock_guard lock(mu);
    opened.push_back(window);
    lines.push_back("open " + settings.name);
    return window;
  }
  std::vector<shell::Display> displays() override { return screens; }
  void invokeSync(const std::function<void()>& work) override {
    std::lock_guard ui(uiMu);
    uiThread() = true;
    work();
    uiThread() = false;
  }
  void emit(const std::string& event, const std::string&) override {
    ADD_FAILURE() << "unexpected emit of " << event;
  }
  void onEvent(const std::string& event, std::function<void(const std::string&)>) override {
    ADD_FAILURE() << "unexpected listener for " << event;
  }
  std::optional<std::string> run() override { return "the fake application has no loop"; }
  void quit() override {}

 private:
  static bool& uiThread() {
    thread_local bool inside = false;
    return inside;
  }

  const std::vector<shell::Display> screens;
  mutable std::mutex mu;
  std::mutex uiMu;  // one UI thread: invokeSync work never overlaps
  std::vector<std::shared_ptr<FakeWindow>> opened;
  std::vector<std::string> lines;
};

inline void FakeWindow::log(const std::string& what) {
  app.append(openedWith.name + "." + what);
}

inline void* FakeWindow::nativeHandle() {
  log(FakeApplication::onUiThread() ? "nativeHandle() on UI thread" : "nativeHandle()");
  return this;
}

}  // namespace tavrel::testing
