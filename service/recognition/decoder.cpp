#include "service/recognition/decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "service/recognition/audio_format.h"

namespace tavrel::recognition {
namespace {

// The errors pocketsphinx reports on this thread while it loads a model; null otherwise.
thread_local std::string* loadErrors = nullptr;

// pocketsphinx logs through one process-wide callback. Its "-logfn" setting would instead swap
// and close a shared log file in every decoder's start-up, which is unsafe when two meetings
// load at once; this callback drops everything but the errors of a load in progress.
void keepLoadErrors(void* /*unused*/, err_lvl_t level, const char* format, ...) {
  if (loadErrors == nullptr || level < ERR_ERROR) {
    return;
  }
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  *loadErrors = line;
}

// The last error pocketsphinx gave while `load` ran on this thread, without its trailing newline.
template <typename Load>
std::string lastLoadError(Load load) {
  // Without a log file, pocketsphinx also stops printing its settings to standard error.
  static const bool quiet =
      (err_set_logfp(nullptr), err_set_callback(keepLoadErrors, nullptr), true);
  static_cast<void>(quiet);
  std::string error;
  loadErrors = &error;
  load();
  loadErrors = nullptr;
  while (!error.empty() && error.back() == '\n') {
    error.pop_back();
  }
  return error;
}

// Silence, sentence marks and noises: "<s>", "<sil>", "[NOISE]", "++BREATH++".
bool isFiller(std::string_view word) {
  return word.empty() || word.front() == '<' || word.front() == '[' || word.front() == '+';
}

std::filesystem::path requireFile(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) {
    throw std::runtime_error("speech model incomplete: " + path.string() + " is missing");
  }
  return path;
}

}  // namespace

Decoder::Decoder(const std::filesystem::path& modelFolder) {
  const auto acoustic = requireFile(modelFolder / "en-us");
  const auto language = requireFile(modelFolder / "en-us.lm.bin");
  const auto dictionary = requireFile(modelFolder / "cmudict-en-us.dict");
  const auto rate = std::to_string(sampleRate);
  const std::string error = lastLoadError([&] {
    config.reset(cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-lm",
                             language.c_str(), "-dict", dictionary.c_str(), "-samprate",
                             rate.c_str(), nullptr));
    if (config) {
      decoder.reset(ps_init(config.get()));
    }
  });
  if (!decoder || ps_start_utt(decoder.get()) < 0) {
    throw std::runtime_error("cannot load the speech model in " + modelFolder.string() + ": " +
                             (error.empty() ? "pocketsphinx refused it" : error));
  }
  samplesPerFrame = sampleRate / cmd_ln_int32_r(config.get(), "-frate");
}

void Decoder::FreeConfig::operator()(cmd_ln_s* config) const {
  cmd_ln_free_r(config);
}

void Decoder::FreeDecoder::operator()(ps_decoder_s* decoder) const {
  ps_free(decoder);
}

void Decoder::process(std::span<const int16_t> samples) {
  if (ps_process_raw(decoder.get(), samples.data(), samples.size(), FALSE, FALSE) < 0) {
    throw std::runtime_error("the speech decoder failed on its audio");
  }
  processedSamples += static_cast<int64_t>(samples.size());
}

bool Decoder::inSpeech() const {
  return ps_get_in_speech(decoder.get()) != 0;
}

Hypothesis Decoder::hypothesis() const {
  Hypothesis result;
  int32 score = 0;
  if (const char* text = ps_get_hyp(decoder.get(), &score)) {
    result.text = text;
  }
  bool first = true;
  for (ps_seg_t* segment = ps_seg_iter(decoder.get()); segment != nullptr;
       segment = ps_seg_next(segment)) {
    if (isFiller(ps_seg_word(segment))) {
      continue;
    }
    int startFrame = 0;
    int endFrame = 0;
    ps_seg_frames(segment, &startFrame, &endFrame);
    if (first) {
      result.firstSample = (startFrame - framesBefore) * samplesPerFrame;
      first = false;
    }
    // The end frame is the segment's last frame, inclusive.
    result.endSample = (endFrame + 1 - framesBefore) * samplesPerFrame;
  }
  return result;
}

Hypothesis Decoder::endUtterance() {
  if (ps_end_utt(decoder.get()) < 0) {
    throw std::runtime_error("the speech decoder could not end an utterance");
  }
  Hypothesis result = hypothesis();
  if (ps_start_utt(decoder.get()) < 0) {
    throw std::runtime_error("the speech decoder could not start an utterance");
  }
  return result;
}

void Decoder::restart() {
  endUtterance();
  // Its frames continue from the audio it has processed, a part frame counted whole.
  framesBefore = (processedSamples + samplesPerFrame - 1) / samplesPerFrame;
}

}  // namespace tavrel::recognition
