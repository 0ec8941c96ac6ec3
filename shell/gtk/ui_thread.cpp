/*
 * Hands work from any thread to the GTK main loop as one-shot idle sources. The waiting form adds
 * a promise that brings completion or an exception back, and needs `markUiThread` to have run
 * first.
 */
#include "shell/gtk/ui_thread.h"

#include <glib.h>

#include <atomic>
#include <exception>
#include <future>
#include <thread>

namespace tavrel::shell::gtk {
namespace {

std::atomic<std::thread::id> uiThread;

gboolean runPosted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void deletePosted(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void markUiThread() {
  uiThread = std::this_thread::get_id();
}

bool onUiThread() {
  return uiThread.load() == std::this_thread::get_id();
}

void postToUi(std::function<void()> work) {
  // An idle source always queues, even on the UI thread, and may be added from any thread.
  g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new std::function<void()>(std::move(work)),
                  deletePosted);
}

void runOnUiAndWait(const std::function<void()>& work) {
  // Queuing and waiting here would deadlock, since only this thread can run the queue.
  if (onUiThread()) {
    work();
    return;
  }
  std::promise<void> done;
  // Capturing locals by reference works because the caller blocks until the promise is set.
  postToUi([&] {
    try {
      work();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  done.get_future().get();
}

}  // namespace tavrel::shell::gtk
