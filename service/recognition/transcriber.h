#pragma once
// Turns one meeting's audio into partial and final texts on the meeting clock, on the calling
// thread. RecognitionStream runs one on the pool.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "service/recognition/decoder.h"
#include "service/recognition/recognition_options.h"
#include "service/recognition/recognized_text.h"

namespace tavrel::recognition {

class RecognitionPool;

/// Decodes one meeting's audio and reports what was said; not thread-safe.
class Transcriber {
 public:
  /// Receives each partial and final text as soon as it is known.
  using Report = std::function<void(RecognizedText)>;

  /// Prepares a transcriber; its decoder comes with the first `feed`: from `decoders` when given
  /// (and back to it when the transcriber goes), else loaded for this transcriber alone.
  Transcriber(RecognitionOptions options, Report report, RecognitionPool* decoders = nullptr);
  ~Transcriber();
  Transcriber(const Transcriber&) = delete;
  Transcriber& operator=(const Transcriber&) = delete;

  /// Decodes samples whose first one sits at `startSeconds` on the meeting clock; throws
  /// std::runtime_error when the model cannot be loaded or decoding fails.
  void feed(std::span<const int16_t> samples, double startSeconds);
  /// Ends the open utterance, if any, and reports it as a final; later audio goes on with the
  /// same decoder.
  void endUtterance();

 private:
  void reportPartial();
  double seconds(int64_t sample) const;

  RecognitionOptions options;
  Report report;
  RecognitionPool* decoders;
  std::unique_ptr<Decoder> decoder;
  int64_t decodedSamples = 0;
  // The meeting clock: the decoder's sample `anchorSample` sits at `anchorSeconds`.
  int64_t anchorSample = 0;
  double anchorSeconds = 0;
  bool inUtterance = false;
  std::string lastPartial;
  std::optional<double> lastPartialAt;
};

}  // namespace tavrel::recognition
