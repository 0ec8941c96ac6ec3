#include "service/recognition/transcriber.h"

#include <algorithm>
#include <utility>

#include "service/recognition/audio_format.h"
#include "service/recognition/recognition_pool.h"

namespace tavrel::recognition {
namespace {

// Long feeds are decoded in pieces of one network frame, so that an utterance ending inside one
// is noticed where it ends.
constexpr size_t pieceSamples = 960;

// Audio arriving this much later than the previous feed ended follows a pause in the meeting:
// whatever was being said before it is over.
constexpr double pauseSeconds = 0.5;

}  // namespace

Transcriber::Transcriber(RecognitionOptions options, Report report, RecognitionPool* decoders)
    : options(std::move(options)), report(std::move(report)), decoders(decoders) {}

Transcriber::~Transcriber() {
  if (decoders && decoder) decoders->returnDecoder(options.modelFolder, std::move(decoder));
}

void Transcriber::feed(std::span<const int16_t> samples, double startSeconds) {
  if (!decoder) {
    decoder = decoders ? decoders->takeDecoder(options.modelFolder)
                       : std::make_unique<Decoder>(options.modelFolder);
  } else if (startSeconds - seconds(decodedSamples) > pauseSeconds) {
    endUtterance();
  }
  anchorSample = decodedSamples;
  anchorSeconds = startSeconds;

  while (!samples.empty()) {
    const auto piece = samples.first(std::min(samples.size(), pieceSamples));
    samples = samples.subspan(piece.size());
    decoder->process(piece);
    decodedSamples += static_cast<int64_t>(piece.size());
    if (decoder->inSpeech()) {
      inUtterance = true;
    } else {
      endUtterance();
    }
  }
  if (inUtterance) {
    reportPartial();
  }
}

void Transcriber::endUtterance() {
  if (!inUtterance) {
    return;
  }
  inUtterance = false;
  lastPartial.clear();
  lastPartialAt.reset();
  Hypothesis heard = decoder->endUtterance();
  if (!heard.text.empty()) {
    report({std::move(heard.text), seconds(heard.firstSample), seconds(heard.endSample), true});
  }
}

void Transcriber::reportPartial() {
  const double now = seconds(decodedSamples);
  if (lastPartialAt && now - *lastPartialAt < options.partialInterval) {
    return;
  }
  Hypothesis guess = decoder->hypothesis();
  if (guess.text.empty() || guess.text == lastPartial) {
    return;
  }
  lastPartial = guess.text;
  lastPartialAt = now;
  report({std::move(guess.text), seconds(guess.firstSample), seconds(guess.endSample), false});
}

double Transcriber::seconds(int64_t sample) const {
  return anchorSeconds + static_cast<double>(sample - anchorSample) / sampleRate;
}

}  // namespace tavrel::recognition
