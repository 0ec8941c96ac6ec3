#include "service/recognition/transcriber.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "service/recognition/audio_format.h"
#include "service/recognition/testing/recognized_text_printer.h"
#include "service/recognition/testing/speech_fixture.h"
#include "service/recognition/testing/word_overlap.h"

namespace tavrel::recognition {
namespace {

using ::testing::HasSubstr;
using testing::loadSpeechFixture;
using testing::wordOverlap;

constexpr size_t frameSamples = 960;

// Feeds `samples` in network-sized frames, the first sample at `startSeconds`.
void feedFrames(Transcriber& transcriber, std::span<const int16_t> samples, double startSeconds) {
  for (size_t at = 0; at < samples.size(); at += frameSamples) {
    transcriber.feed(samples.subspan(at, std::min(frameSamples, samples.size() - at)),
                     startSeconds + static_cast<double>(at) / sampleRate);
  }
}

std::vector<RecognizedText> finals(const std::vector<RecognizedText>& texts) {
  std::vector<RecognizedText> result;
  std::copy_if(texts.begin(), texts.end(), std::back_inserter(result),
               [](const RecognizedText& text) { return text.isFinal; });
  return result;
}

TEST(TranscriberTest, APauseInTheMeetingEndsTheUtteranceAndMovesTheClock) {
  const auto fixture = loadSpeechFixture();
  const std::span<const int16_t> all(fixture.samples);
  const double cut = (fixture.speechStart + fixture.speechEnd) / 2;
  const auto cutSample = static_cast<size_t>(cut * sampleRate);
  constexpr double resumedAt = 100;
  constexpr double slack = 0.15;

  std::vector<RecognizedText> texts;
  Transcriber transcriber({}, [&](RecognizedText text) { texts.push_back(std::move(text)); });
  feedFrames(transcriber, all.first(cutSample), 0);
  feedFrames(transcriber, all.subspan(cutSample), resumedAt);
  transcriber.endUtterance();

  const auto said = finals(texts);
  ASSERT_EQ(said.size(), 2U) << ::testing::PrintToString(texts);
  EXPECT_GE(said[0].start, fixture.speechStart - slack);
  EXPECT_LE(said[0].end, cut + slack);
  EXPECT_GE(said[1].start, resumedAt - slack);
  EXPECT_LE(said[1].end, resumedAt + fixture.speechEnd - cut + slack);
  EXPECT_GE(wordOverlap(fixture.sentence, said[0].text + " " + said[1].text), 0.75)
      << said[0].text << " | " << said[1].text;
}

TEST(TranscriberTest, AModelThatCannotLoadIsNamedInTheError) {
  const auto broken = std::filesystem::path(::testing::TempDir()) / "transcriber_broken_model";
  std::filesystem::remove_all(broken);
  std::filesystem::create_directories(broken / "en-us");
  std::ofstream(broken / "en-us.lm.bin") << "not a language model";
  std::ofstream(broken / "cmudict-en-us.dict") << "hello HH AH L OW\n";

  struct Case {
    const char* name;
    std::filesystem::path folder;
    std::string message;
  };
  const Case cases[] = {
      {"missing folder", "/no/such/model", "/no/such/model/en-us is missing"},
      {"broken files", broken, "cannot load the speech model in " + broken.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transcriber transcriber({.modelFolder = c.folder}, [](RecognizedText) {});
    const std::vector<int16_t> frame(frameSamples, 0);
    try {
      transcriber.feed(frame, 0);
      ADD_FAILURE() << "loaded a model from " << c.folder;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
  std::filesystem::remove_all(broken);
}

}  // namespace
}  // namespace tavrel::recognition
