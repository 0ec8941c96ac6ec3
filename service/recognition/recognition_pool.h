#pragma once
// The worker threads every stream's decoding runs on, so that no network thread ever decodes,
// and the decoders finished streams leave behind, so that the next stream (a new meeting, or the
// same one after a pause or a drop) starts without loading the model again.

#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "service/recognition/decoder.h"

namespace tavrel::recognition {

/// A fixed set of worker threads shared by all recognition streams, and their idle decoders; it
/// must outlive the streams.
class RecognitionPool {
 public:
  /// Starts `threads` workers (by default one per hardware thread) and keeps at most
  /// `idleDecoders` decoders (about 93 MB each) for reuse.
  explicit RecognitionPool(unsigned threads = defaultThreads(), std::size_t idleDecoders = 2);
  /// Waits for the tasks that are running; queued ones are dropped.
  ~RecognitionPool() = default;
  RecognitionPool(const RecognitionPool&) = delete;
  RecognitionPool& operator=(const RecognitionPool&) = delete;

  /// Where streams queue their work.
  boost::asio::thread_pool::executor_type executor() { return workers.get_executor(); }

  /// A decoder of the model in `modelFolder` for a new stream: an idle one when there is one,
  /// else one loaded now on the calling thread (throws as Decoder's constructor does).
  std::unique_ptr<Decoder> takeDecoder(const std::filesystem::path& modelFolder);
  /// Takes back a finished stream's decoder and restarts it for the next stream; beyond the
  /// limit, or when it cannot restart, it is freed.
  void returnDecoder(const std::filesystem::path& modelFolder, std::unique_ptr<Decoder> decoder);
  /// How many decoders wait for a stream.
  std::size_t idleDecoders();
  /// How many decoders the pool has loaded over its life; reused ones count once.
  std::size_t decodersLoaded() const { return loaded; }

 private:
  static unsigned defaultThreads();

  std::mutex idleMutex;
  std::vector<std::pair<std::filesystem::path, std::unique_ptr<Decoder>>> idle;
  std::size_t mostIdle;
  std::atomic<std::size_t> loaded = 0;
  // Last, so it goes first: tasks it drops may still hand their decoders back.
  boost::asio::thread_pool workers;
};

}  // namespace tavrel::recognition
