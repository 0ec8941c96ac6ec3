#pragma once
// Settings of a recognition stream, with the defaults a live English meeting needs.

#include <filesystem>

namespace tavrel::recognition {

/// How a stream recognises speech.
struct RecognitionOptions {
  /// Folder of the pocketsphinx model: acoustic model en-us/, en-us.lm.bin, cmudict-en-us.dict.
  std::filesystem::path modelFolder = "/usr/share/pocketsphinx/model/en-us";
  /// Least meeting-clock time between two partial texts, in seconds.
  double partialInterval = 0.3;
  /// Most audio, in seconds, a stream holds waiting for its decoder; what comes beyond it while
  /// decoding is behind is dropped. Above the minute a client may send at once.
  double queueSeconds = 120;
};

}  // namespace tavrel::recognition
