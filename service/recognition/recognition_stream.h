#pragma once
// One live meeting's speech recognition: audio goes in from any thread, texts come out on the
// recognition pool.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "service/recognition/recognition_options.h"
#include "service/recognition/recognized_text.h"

namespace tavrel::recognition {

class RecognitionPool;

/// Where a stream's results go: every call comes on a pool thread, one at a time, in order.
struct RecognitionListener {
  /// A partial text, or the final text of an utterance.
  std::function<void(const RecognizedText&)> onText;
  /// The model could not be loaded or decoding failed; the stream drops the rest of its audio.
  std::function<void(const std::string& message)> onError;
  /// After finish(): everything recognised in the audio fed before it has been delivered.
  std::function<void()> onEnd;
};

/// Recognises one meeting; its work runs in order on the pool, beside other streams'.
class RecognitionStream {
 public:
  /// Opens a stream on `pool`, which must outlive it; throws std::invalid_argument when a
  /// listener callback is missing. The decoder loads on the pool with the first audio.
  RecognitionStream(RecognitionPool& pool, RecognitionListener listener,
                    RecognitionOptions options = {});
  /// Drops queued audio; once it returns the listener is never called again. It may be called
  /// from inside the listener.
  ~RecognitionStream();
  RecognitionStream(const RecognitionStream&) = delete;
  RecognitionStream& operator=(const RecognitionStream&) = delete;

  /// Queues a copy of `samples` (16 kHz mono), whose first sample sits at `startSeconds` on the
  /// meeting clock; a later start than where the previous audio ended marks a pause. Returns
  /// false, dropping them with a logged warning, when the audio waiting for the decoder would
  /// exceed `RecognitionOptions::queueSeconds`.
  bool feed(std::span<const int16_t> samples, double startSeconds);
  /// Ends the open utterance (its final comes now) and keeps the decoder for the audio that
  /// follows, as when a meeting pauses.
  void endUtterance();
  /// Ends the audio: the open utterance becomes a final, then the listener's onEnd runs.
  void finish();

 private:
  struct State;
  std::shared_ptr<State> state;
};

}  // namespace tavrel::recognition
