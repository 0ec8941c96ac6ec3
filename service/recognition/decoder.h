#pragma once
// One pocketsphinx decoder over a continuous audio stream, split into utterances by its voice
// activity detector. The only file that speaks to pocketsphinx.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct ps_decoder_s;
struct cmd_ln_s;

namespace tavrel::recognition {

/// Words of an utterance and where they sit in the decoder's audio since it was made or restarted.
struct Hypothesis {
  /// The words, separated by single spaces; empty when nothing was recognised.
  std::string text;
  /// Sample index of the first word's start, counted from the first sample after the decoder was
  /// made or restarted.
  int64_t firstSample = 0;
  /// Sample index just past the last word.
  int64_t endSample = 0;
};

/// A loaded model decoding one stream; not thread-safe, and about 100 MB.
class Decoder {
 public:
  /// Loads the model in `modelFolder`; throws std::runtime_error naming what is missing or broken.
  explicit Decoder(const std::filesystem::path& modelFolder);

  /// Decodes the next samples of the stream; throws std::runtime_error on failure.
  void process(std::span<const int16_t> samples);
  /// Whether the voice activity detector is inside speech.
  bool inSpeech() const;
  /// The best guess so far for the open utterance.
  Hypothesis hypothesis() const;
  /// Closes the open utterance, returns its result and opens the next one.
  Hypothesis endUtterance();
  /// Drops the open utterance and starts counting samples from here, as a new decoder would; a
  /// decoder a stream left behind can serve the next one this way.
  void restart();

 private:
  struct FreeConfig {
    void operator()(cmd_ln_s* config) const;
  };
  struct FreeDecoder {
    void operator()(ps_decoder_s* decoder) const;
  };

  std::unique_ptr<cmd_ln_s, FreeConfig> config;
  std::unique_ptr<ps_decoder_s, FreeDecoder> decoder;
  int samplesPerFrame = 0;
  int64_t processedSamples = 0;
  // pocketsphinx counts frames over the decoder's whole life; those before the restart.
  int64_t framesBefore = 0;
};

}  // namespace tavrel::recognition
