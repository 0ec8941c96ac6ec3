#include "service/recognition/recognition_stream.h"

#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/log.h"
#include "service/recognition/audio_format.h"
#include "service/recognition/recognition_pool.h"
#include "service/recognition/transcriber.h"

namespace tavrel::recognition {

// Shared by the stream and its queued tasks, so that tasks still queued when the stream goes
// find it alive and skip their work.
struct RecognitionStream::State {
  State(RecognitionPool& pool, RecognitionListener listener, RecognitionOptions options)
      : strand(boost::asio::make_strand(pool.executor())),
        mostQueued(std::llround(options.queueSeconds * sampleRate)),
        listener(std::move(listener)),
        transcriber(
            std::move(options),
            [this](const RecognizedText& text) { tell([&] { this->listener.onText(text); }); },
            &pool) {}

  // Calls the listener unless the stream is gone. The lock lets the stream's destructor wait for
  // a call in progress; it is recursive so that the listener may destroy the stream itself.
  void tell(const std::function<void()>& call) {
    std::lock_guard lock(listenerMutex);
    if (!closed) {
      call();
    }
  }

  // Runs a step of the transcriber; the first failure is reported and ends the stream's work.
  void attempt(const std::function<void()>& step) {
    if (closed || failed) {
      return;
    }
    try {
      step();
    } catch (const std::exception& error) {
      failed = true;
      tell([&] { listener.onError(error.what()); });
    }
  }

  boost::asio::strand<boost::asio::thread_pool::executor_type> strand;
  // Samples fed and not yet decoded, and their bound.
  std::atomic<std::int64_t> queued = 0;
  const std::int64_t mostQueued;
  // Audio is being dropped; logged once for each run of drops.
  std::atomic<bool> dropping = false;
  std::recursive_mutex listenerMutex;
  std::atomic<bool> closed = false;
  RecognitionListener listener;
  // Touched only on the strand.
  Transcriber transcriber;
  bool failed = false;
};

RecognitionStream::RecognitionStream(RecognitionPool& pool, RecognitionListener listener,
                                     RecognitionOptions options) {
  if (!listener.onText || !listener.onError || !listener.onEnd) {
    throw std::invalid_argument("a recognition listener needs onText, onError and onEnd");
  }
  state = std::make_shared<State>(pool, std::move(listener), std::move(options));
}

RecognitionStream::~RecognitionStream() {
  {
    std::lock_guard lock(state->listenerMutex);
    state->closed = true;
  }
  // The last task hands the decoder back to the pool: restarting it (a second pass over any open
  // utterance) is no job for the caller's thread.
  auto strand = state->strand;
  boost::asio::post(strand, [state = std::move(state)] {});
}

bool RecognitionStream::feed(std::span<const int16_t> samples, double startSeconds) {
  const auto count = static_cast<std::int64_t>(samples.size());
  if (state->queued.fetch_add(count) + count > state->mostQueued) {
    state->queued -= count;
    if (!state->dropping.exchange(true)) {
      logLine("recognition: decoding is " + std::to_string(state->queued / sampleRate) +
              " s behind; audio goes untranscribed until it catches up");
    }
    return false;
  }
  state->dropping = false;
  boost::asio::post(
      state->strand,
      [state = state, audio = std::vector<int16_t>(samples.begin(), samples.end()), startSeconds] {
        state->attempt([&] { state->transcriber.feed(audio, startSeconds); });
        state->queued -= static_cast<std::int64_t>(audio.size());
      });
  return true;
}

void RecognitionStream::endUtterance() {
  boost::asio::post(state->strand, [state = state] {
    state->attempt([&] { state->transcriber.endUtterance(); });
  });
}

void RecognitionStream::finish() {
  boost::asio::post(state->strand, [state = state] {
    state->attempt([&] { state->transcriber.endUtterance(); });
    state->tell([&] { state->listener.onEnd(); });
  });
}

}  // namespace tavrel::recognition
