#include "service/recognition/recognition_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/post.hpp>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "service/recognition/audio_format.h"
#include "service/recognition/recognition_pool.h"
#include "service/recognition/testing/recognized_text_printer.h"
#include "service/recognition/testing/speech_fixture.h"
#include "service/recognition/testing/word_overlap.h"

namespace tavrel::recognition {
namespace {

using ::testing::HasSubstr;
using testing::loadSpeechFixture;
using testing::SpeechFixture;
using testing::wordOverlap;

constexpr size_t frameSamples = 960;
// Guards against a hang only; a stream normally ends within seconds.
constexpr auto patience = std::chrono::seconds(120);

// Everything a listener heard, and on which threads.
struct Heard {
  std::mutex mu;
  std::vector<RecognizedText> texts;
  std::vector<std::string> errors;
  std::vector<std::thread::id> threads;
  std::promise<void> ended;

  RecognitionListener listener() {
    return {
        .onText =
            [this](const RecognizedText& text) {
              std::lock_guard lock(mu);
              texts.push_back(text);
              threads.push_back(std::this_thread::get_id());
            },
        .onError =
            [this](const std::string& message) {
              std::lock_guard lock(mu);
              errors.push_back(message);
            },
        .onEnd = [this] { ended.set_value(); },
    };
  }
};

// Feeds `samples` in network-sized frames as fast as it can, the first sample at `startSeconds`.
void feedFrames(RecognitionStream& stream, std::span<const int16_t> samples, double startSeconds) {
  for (size_t at = 0; at < samples.size(); at += frameSamples) {
    stream.feed(samples.subspan(at, std::min(frameSamples, samples.size() - at)),
                startSeconds + static_cast<double>(at) / sampleRate);
  }
}

// A stream that ends leaves its decoder to the next, which hears the same words at the same
// places on its own clock as the first did with a decoder of its own.
TEST(RecognitionStreamTest, FinishedStreamsLeaveTheirDecoderToTheNext) {
  const SpeechFixture fixture = loadSpeechFixture();
  constexpr double slack = 0.15;
  RecognitionPool pool(1);
  std::vector<RecognizedText> finals;
  for (const double speechAt : {0.0, 40.0}) {
    SCOPED_TRACE(speechAt);
    Heard heard;
    {
      RecognitionStream stream(pool, heard.listener());
      feedFrames(stream, fixture.samples, speechAt);
      stream.finish();
      ASSERT_EQ(heard.ended.get_future().wait_for(patience), std::future_status::ready);
    }
    // The stream's last task hands the decoder back; had the second stream loaded one of its
    // own, two would wait now.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (pool.idleDecoders() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(pool.idleDecoders(), 1u);
    EXPECT_EQ(pool.decodersLoaded(), 1u);
    EXPECT_THAT(heard.errors, ::testing::IsEmpty());
    ASSERT_FALSE(heard.texts.empty());
    RecognizedText last = heard.texts.back();
    ASSERT_TRUE(last.isFinal) << ::testing::PrintToString(heard.texts);
    EXPECT_GE(wordOverlap(fixture.sentence, last.text), 0.75) << last.text;
    last.start -= speechAt;
    last.end -= speechAt;
    finals.push_back(last);
  }
  ASSERT_EQ(finals.size(), 2u);
  EXPECT_NEAR(finals[1].start, finals[0].start, slack);
  EXPECT_NEAR(finals[1].end, finals[0].end, slack);
  for (const auto& final : finals) {
    EXPECT_GE(final.start, fixture.speechStart - slack);
    EXPECT_LE(final.end, fixture.speechEnd + slack);
  }
}

// A meeting that pauses mid-sentence, then twice more, keeps its stream: each pause ends what was
// being said at once (the clock runs on without a gap, as paused time does not count), the
// finals follow each other on the meeting clock, and one decoder serves them all.
TEST(RecognitionStreamTest, EndingAnUtteranceKeepsTheDecoder) {
  const SpeechFixture fixture = loadSpeechFixture();
  const std::span<const int16_t> all(fixture.samples);
  const double cut = (fixture.speechStart + fixture.speechEnd) / 2;
  const auto cutSample = static_cast<size_t>(cut * sampleRate) / frameSamples * frameSamples;
  const double cutAt = static_cast<double>(cutSample) / sampleRate;
  const double length = static_cast<double>(all.size()) / sampleRate;
  constexpr double slack = 0.15;

  RecognitionPool pool(1);
  Heard heard;
  RecognitionStream stream(pool, heard.listener());
  feedFrames(stream, all.first(cutSample), 0);
  stream.endUtterance();
  feedFrames(stream, all.subspan(cutSample), cutAt);
  stream.endUtterance();
  feedFrames(stream, all, length);
  stream.finish();
  ASSERT_EQ(heard.ended.get_future().wait_for(patience), std::future_status::ready);

  EXPECT_THAT(heard.errors, ::testing::IsEmpty());
  std::vector<RecognizedText> said;
  for (const auto& text : heard.texts) {
    if (text.isFinal) said.push_back(text);
  }
  ASSERT_EQ(said.size(), 3U) << ::testing::PrintToString(heard.texts);
  const struct {
    double from;
    double to;
  } spoken[] = {{fixture.speechStart, cutAt},
                {cutAt, fixture.speechEnd},
                {length + fixture.speechStart, length + fixture.speechEnd}};
  for (size_t i = 0; i < said.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(said[i]));
    EXPECT_GE(said[i].start, spoken[i].from - slack);
    EXPECT_LE(said[i].end, spoken[i].to + slack);
    if (i > 0) {
      EXPECT_GE(said[i].start, said[i - 1].end);
    }
  }
  EXPECT_GE(wordOverlap(fixture.sentence, said[0].text + " " + said[1].text), 0.75)
      << said[0].text << " | " << said[1].text;
  EXPECT_GE(wordOverlap(fixture.sentence, said[2].text), 0.75) << said[2].text;
  EXPECT_EQ(pool.decodersLoaded(), 1u);
}

// While decoding is behind, audio beyond the queue's bound is refused rather than held; once the
// decoder has caught up the same audio is taken again.
TEST(RecognitionStreamTest, AudioBeyondTheQueueIsDropped) {
  constexpr int64_t bound = sampleRate;  // one second
  struct Feed {
    int64_t samples;
    bool taken;
  };
  const Feed whileBehind[] = {
      {bound * 6 / 10, true}, {bound * 4 / 10, true}, {1, false}, {bound, false}};
  const Feed caughtUp[] = {{bound + 1, false}, {bound, true}};

  RecognitionPool pool(1);
  std::promise<void> release;
  // Holds the pool's only thread, as other meetings' decoding would.
  boost::asio::post(pool.executor(), [busy = release.get_future().share()] { busy.wait(); });
  Heard heard;
  RecognitionStream stream(pool, heard.listener(), {.queueSeconds = 1});
  const std::vector<int16_t> silence(2 * bound, 0);
  double at = 0;
  const auto feedAll = [&](std::span<const Feed> feeds) {
    for (const Feed& feed : feeds) {
      EXPECT_EQ(stream.feed(std::span(silence).first(feed.samples), at), feed.taken)
          << feed.samples << " samples at " << at;
      if (feed.taken) at += static_cast<double>(feed.samples) / sampleRate;
    }
  };
  feedAll(whileBehind);
  release.set_value();
  stream.finish();
  ASSERT_EQ(heard.ended.get_future().wait_for(patience), std::future_status::ready);
  feedAll(caughtUp);
  EXPECT_THAT(heard.errors, ::testing::IsEmpty());
}

TEST(RecognitionStreamTest, TwoMeetingsAtOnceAreRecognisedOnTheirOwnClocks) {
  const SpeechFixture fixture = loadSpeechFixture();
  struct Meeting {
    const char* name;
    double silenceBefore;  // seconds of silence fed at 0 before a pause; 0 for none
    double speechAt;       // where the fixture starts on the meeting clock
  };
  const Meeting meetings[] = {
      {"from the start", 0, 0},
      {"after a pause", 2, 100},
  };
  constexpr double slack = 0.15;

  RecognitionPool pool(2);
  std::vector<Heard> heard(std::size(meetings));
  std::vector<std::unique_ptr<RecognitionStream>> streams;
  for (auto& h : heard) {
    streams.push_back(std::make_unique<RecognitionStream>(pool, h.listener()));
  }
  const std::vector<int16_t> silence(2 * sampleRate, 0);
  for (size_t i = 0; i < std::size(meetings); ++i) {
    feedFrames(
        *streams[i],
        std::span(silence).first(static_cast<size_t>(meetings[i].silenceBefore * sampleRate)), 0);
  }
  // Interleaved, as two network connections would deliver them.
  for (size_t at = 0; at < fixture.samples.size(); at += frameSamples) {
    const auto frame =
        std::span(fixture.samples).subspan(at, std::min(frameSamples, fixture.samples.size() - at));
    for (size_t i = 0; i < std::size(meetings); ++i) {
      streams[i]->feed(frame, meetings[i].speechAt + static_cast<double>(at) / sampleRate);
    }
  }
  for (auto& stream : streams) {
    stream->finish();
  }

  for (size_t i = 0; i < std::size(meetings); ++i) {
    SCOPED_TRACE(meetings[i].name);
    ASSERT_EQ(heard[i].ended.get_future().wait_for(patience), std::future_status::ready);
    const auto& texts = heard[i].texts;
    ASSERT_FALSE(texts.empty());
    EXPECT_THAT(heard[i].errors, ::testing::IsEmpty());
    EXPECT_THAT(heard[i].threads, ::testing::Not(::testing::Contains(std::this_thread::get_id())));

    const RecognizedText& last = texts.back();
    ASSERT_TRUE(last.isFinal) << ::testing::PrintToString(texts);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](auto& t) { return t.isFinal; }), 1)
        << ::testing::PrintToString(texts);
    EXPECT_GE(wordOverlap(fixture.sentence, last.text), 0.75) << last.text;

    const double speechStart = meetings[i].speechAt + fixture.speechStart;
    const double speechEnd = meetings[i].speechAt + fixture.speechEnd;
    EXPECT_GT(last.end - last.start, (speechEnd - speechStart) / 2);
    for (size_t t = 0; t < texts.size(); ++t) {
      SCOPED_TRACE(::testing::PrintToString(texts[t]));
      EXPECT_GE(texts[t].start, speechStart - slack);
      EXPECT_LE(texts[t].end, speechEnd + slack);
      EXPECT_LT(texts[t].start, texts[t].end);
      EXPECT_FALSE(texts[t].text.empty());
      if (t > 0 && !texts[t].isFinal) {
        EXPECT_NE(texts[t].text, texts[t - 1].text) << "a partial repeated itself";
      }
    }
    // Partials come while speaking, but no more often than one per partialInterval of audio
    // (the utterance runs about a second longer than the speech: the detector's margins).
    const double partials = static_cast<double>(texts.size() - 1);
    EXPECT_GE(partials, 2);
    EXPECT_LE(partials, (speechEnd - speechStart + 1) / RecognitionOptions{}.partialInterval);
  }
}

TEST(RecognitionStreamTest, SilenceAloneEndsWithNoText) {
  RecognitionPool pool(1);
  Heard heard;
  RecognitionStream stream(pool, heard.listener());
  const std::vector<int16_t> silence(2 * sampleRate, 0);
  feedFrames(stream, silence, 0);
  stream.finish();
  ASSERT_EQ(heard.ended.get_future().wait_for(patience), std::future_status::ready);
  EXPECT_THAT(heard.texts, ::testing::IsEmpty());
  EXPECT_THAT(heard.errors, ::testing::IsEmpty());
}

TEST(RecognitionStreamTest, AModelThatCannotLoadIsReportedOnceThenTheStreamEnds) {
  RecognitionPool pool(1);
  Heard heard;
  RecognitionStream stream(pool, heard.listener(), {.modelFolder = "/no/such/model"});
  const std::vector<int16_t> frame(frameSamples, 0);
  stream.feed(frame, 0);
  stream.feed(frame, 0.06);
  stream.finish();
  ASSERT_EQ(heard.ended.get_future().wait_for(patience), std::future_status::ready);
  ASSERT_EQ(heard.errors.size(), 1U);
  EXPECT_THAT(heard.errors[0], HasSubstr("/no/such/model"));
  EXPECT_THAT(heard.texts, ::testing::IsEmpty());
}

TEST(RecognitionStreamTest, AListenerWithoutAllCallbacksIsRefused) {
  RecognitionPool pool(1);
  Heard heard;
  auto listener = heard.listener();
  listener.onEnd = nullptr;
  EXPECT_THROW(RecognitionStream(pool, listener), std::invalid_argument);
}

// Destroying a stream with audio still queued, at different moments of its work, never lets a
// callback run after the destructor returns (and, under sanitizers, touches no freed memory).
TEST(RecognitionStreamTest, DestroyingAStreamMidFeedStopsItsCallbacks) {
  const SpeechFixture fixture = loadSpeechFixture();
  enum class When { atOnce, afterFirstText, insideListener };
  const When cases[] = {When::atOnce, When::afterFirstText, When::insideListener, When::atOnce,
                        When::afterFirstText};
  for (const When when : cases) {
    SCOPED_TRACE(static_cast<int>(when));
    std::atomic<bool> gone = false;
    std::atomic<int> lateCalls = 0;
    std::promise<void> firstText;
    std::atomic<bool> firstTextSeen = false;
    std::unique_ptr<RecognitionStream> stream;
    std::mutex streamMu;  // the listener may reset `stream` while the test thread feeds
    {
      RecognitionPool pool(2);
      auto noteCall = [&] {
        if (gone) {
          ++lateCalls;
        }
      };
      RecognitionListener listener{
          .onText =
              [&](const RecognizedText&) {
                noteCall();
                if (firstTextSeen.exchange(true)) {
                  return;
                }
                if (when == When::insideListener) {
                  std::lock_guard lock(streamMu);
                  stream.reset();
                  gone = true;
                }
                firstText.set_value();
              },
          .onError = [&](const std::string&) { noteCall(); },
          .onEnd = [&] { noteCall(); },
      };
      stream = std::make_unique<RecognitionStream>(pool, listener);
      for (size_t at = 0; at < fixture.samples.size(); at += frameSamples) {
        std::lock_guard lock(streamMu);
        if (!stream) {
          break;
        }
        stream->feed(std::span(fixture.samples)
                         .subspan(at, std::min(frameSamples, fixture.samples.size() - at)),
                     static_cast<double>(at) / sampleRate);
      }
      if (when != When::atOnce) {
        ASSERT_EQ(firstText.get_future().wait_for(patience), std::future_status::ready);
      }
      {
        std::lock_guard lock(streamMu);
        stream.reset();
        gone = true;
      }
    }  // the pool's threads are joined here: whatever was queued has run or been dropped
    EXPECT_EQ(lateCalls, 0);
  }
}

}  // namespace
}  // namespace tavrel::recognition
