#include "service/recognition/testing/speech_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "service/recognition/audio_format.h"
#include "service/recognition/testing/wav_reader.h"

namespace tavrel::recognition::testing {
namespace {

// make_speech_fixture.sh puts this much silence on each side of the speech.
constexpr double paddingSeconds = 1.0;

}  // namespace

SpeechFixture loadSpeechFixture() {
  const std::filesystem::path folder = TAVREL_RECOGNITION_TESTDATA;
  SpeechFixture fixture;
  std::ifstream text(folder / "speech.txt");
  if (!std::getline(text, fixture.sentence) || fixture.sentence.empty()) {
    throw std::runtime_error("cannot read the sentence in " + (folder / "speech.txt").string());
  }
  fixture.samples = readWav(folder / "speech.wav");
  fixture.speechStart = paddingSeconds;
  fixture.speechEnd = static_cast<double>(fixture.samples.size()) / sampleRate - paddingSeconds;
  return fixture;
}

}  // namespace tavrel::recognition::testing
