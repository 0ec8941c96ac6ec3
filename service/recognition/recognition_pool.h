#pragma once
// The worker threads every stream's decoding runs on, so that no network thread ever decodes.

#include <boost/asio/thread_pool.hpp>

namespace tavrel::recognition {

/// A fixed set of worker threads shared by all recognition streams; it must outlive them.
class RecognitionPool {
 public:
  /// Starts `threads` workers; by default one per hardware thread.
  explicit RecognitionPool(unsigned threads = defaultThreads());
  /// Waits for the tasks that are running; queued ones are dropped.
  ~RecognitionPool() = default;
  RecognitionPool(const RecognitionPool&) = delete;
  RecognitionPool& operator=(const RecognitionPool&) = delete;

  /// Where streams queue their work.
  boost::asio::thread_pool::executor_type executor() { return workers.get_executor(); }

 private:
  static unsigned defaultThreads();

  boost::asio::thread_pool workers;
};

}  // namespace tavrel::recognition
