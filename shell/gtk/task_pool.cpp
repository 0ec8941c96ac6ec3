/*
 * Runs posted tasks on a fixed set of threads that share one queue, mutex and condition variable.
 * Shutdown sets a flag, and the workers empty the queue before they leave, counting themselves out
 * in `running_`.
 */
#include "shell/gtk/task_pool.h"

#include <glib.h>

#include <chrono>
#include <exception>
#include <string>

#include "base/log.h"
#include "shell/gtk/ui_thread.h"

namespace tavrel::shell::gtk {

TaskPool::TaskPool(std::size_t threads) {
  running_ = threads;
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
  shutdown();
}

void TaskPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::shutdown() {
  {
    std::unique_lock lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    wake_.notify_all();
    if (onUiThread()) {
      // Joining straight away would deadlock with a task that waits for the UI thread. The lock is
      // dropped while the main loop turns, so workers and posted callbacks can take it.
      while (running_ > 0) {
        lock.unlock();
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        lock.lock();
        wake_.wait_for(lock, std::chrono::milliseconds(2), [this] { return running_ == 0; });
      }
    }
  }
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void TaskPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // An empty queue here means stopping; queued tasks still run after the flag is set.
    if (queue_.empty()) break;
    auto task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    try {
      task();
    } catch (const std::exception& error) {
      logLine(std::string("shell: a background task failed: ") + error.what());
    }
    lock.lock();
  }
  --running_;
  wake_.notify_all();
}

}  // namespace tavrel::shell::gtk
