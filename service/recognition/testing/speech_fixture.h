#pragma once
// The spoken test sentence in testdata/: speech.txt and speech.wav, made by
// make_speech_fixture.sh.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::recognition::testing {

/// The sentence, its audio, and where the speech sits in it.
struct SpeechFixture {
  /// The words spoken, in lower case.
  std::string sentence;
  /// The whole recording, 16 kHz mono.
  std::vector<int16_t> samples;
  /// Seconds from the start of the recording to the start of the speech.
  double speechStart = 0;
  /// Seconds from the start of the recording to the end of the speech.
  double speechEnd = 0;
};

/// Loads the fixture; throws std::runtime_error when its files are missing or malformed.
SpeechFixture loadSpeechFixture();

}  // namespace tavrel::recognition::testing
