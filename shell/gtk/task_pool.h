#pragma once
// A few worker threads that run queued tasks off the UI thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrel::shell::gtk {

/// Runs tasks on its own threads, in queue order for a pool of one thread.
class TaskPool {
 public:
  /// Starts `threads` worker threads.
  explicit TaskPool(std::size_t threads);
  /// Runs the queued tasks, then joins the threads (see `shutdown`).
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  /// Queues a task; tasks posted after `shutdown` are dropped.
  void post(std::function<void()> task);
  /// Stops taking tasks, lets the queued ones finish and joins the threads. Tasks may wait on
  /// the UI thread, so when called there it keeps the main loop turning while it waits.
  void shutdown();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::size_t running_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace tavrel::shell::gtk
