#pragma once
// Running work on the GTK main thread from any thread.

#include <functional>

namespace tavrel::shell::gtk {

/// Records the calling thread as the UI thread; called once, before the event loop runs.
void markUiThread();
/// True on the UI thread.
bool onUiThread();
/// Queues `work` for the UI thread without waiting (runs it later even on the UI thread).
void postToUi(std::function<void()> work);
/// Runs `work` on the UI thread and waits for it; runs it at once when already there.
/// Exceptions thrown by `work` reach the caller.
void runOnUiAndWait(const std::function<void()>& work);

}  // namespace tavrel::shell::gtk
