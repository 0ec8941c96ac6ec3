// Speech streamed over the owner socket comes back as transcript segments on the meeting clock,
// each stored once, also when the owner's connection drops in the middle of a sentence or the
// meeting pauses; audio sent faster than real time is cut to what a client may hold back.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "service/recognition/testing/wav_reader.h"

#include "service/recognition/testing/speech_fixture.h"
#include "service/recognition/testing/word_overlap.h"
#include "service/testing/live_fixture.h"

namespace tavrel::service::testing {
namespace {

using nlohmann::json;
using recognition::testing::loadSpeechFixture;
using recognition::testing::SpeechFixture;
using recognition::testing::wordOverlap;
using LiveRecognitionTest = LiveFixture;

constexpr std::size_t frameSamples = 960;
constexpr double sampleRate = 16000;
// Slack on where recognition places words.
constexpr double placementSlack = 0.3;

const std::string englishOnly = "&speech_languages=%5B%22en%22%5D";

// Sends samples [from, to) in client-sized frames, as fast as the socket takes them.
void stream(TestSocket& socket, std::span<const int16_t> samples, std::size_t from,
            std::size_t to) {
  for (std::size_t at = from; at < to; at += frameSamples) {
    socket.sendAudio(samples.subspan(at, std::min(frameSamples, to - at)));
  }
}

// The "segment" frames a socket gets until "done"; fails the test when done never comes.
std::vector<json> segmentsUntilDone(TestSocket& socket) {
  std::vector<json> segments;
  while (const auto frame = socket.next(std::chrono::seconds(60))) {
    if ((*frame)["type"] == "segment") segments.push_back(*frame);
    if ((*frame)["type"] == "done") return segments;
  }
  ADD_FAILURE() << "no done frame";
  return segments;
}

std::vector<std::string> idsOf(const json& segments) {
  std::vector<std::string> ids;
  for (const auto& segment : segments) ids.push_back(segment["segment_id"]);
  return ids;
}

std::string joinedText(const json& segments) {
  std::string text;
  for (const auto& segment : segments) text += segment["text"].get<std::string>() + " ";
  return text;
}

// How many times the service's log says `recordingId` started a speech recognition stream.
int recognitionStarts(const std::string& recordingId) {
  const std::string line = "live: meeting " + recordingId + " started its speech recognition";
  const std::string& log = LiveFixture::service->output();
  int count = 0;
  for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
  return count;
}

// The stored finals of an ended meeting, from a viewer's ready frame.
json storedSegments(const std::string& recordingId) {
  auto viewer = LiveFixture::open(LiveFixture::viewerPath(LiveFixture::member, recordingId));
  const auto ready = viewer->waitFor("ready");
  return ready ? (*ready)["segments"] : json();
}

// The fixture sentence, streamed whole, comes back nearly word for word, placed where it was
// spoken, to the owner and the viewer alike, and is stored once.
TEST_F(LiveRecognitionTest, TranscribesStreamedSpeech) {
  const SpeechFixture fixture = loadSpeechFixture();
  json ready;
  auto socket = startMeeting("speech-tab", ready, englishOnly);
  const std::string recordingId = ready["recording_id"];
  auto viewer = open(viewerPath(member, recordingId));
  ASSERT_TRUE(viewer->waitFor("ready"));

  stream(*socket, fixture.samples, 0, fixture.samples.size());
  const auto partial = socket->waitFor("partial_segment", std::chrono::seconds(30));
  ASSERT_TRUE(partial);
  const auto segment = socket->waitFor("segment", std::chrono::seconds(30));
  ASSERT_TRUE(segment);
  EXPECT_EQ((*segment)["id"], (*partial)["id"]);
  EXPECT_EQ((*segment)["id"], (*segment)["segment_id"]);
  EXPECT_EQ((*segment)["speaker"], "Speaker 1");
  EXPECT_EQ((*segment)["recording_id"], recordingId);
  EXPECT_EQ((*segment)["live_session_id"], ready["live_session_id"]);
  EXPECT_EQ((*segment)["source_language"], "en");
  socket->sendJson({{"type", "stop"}});
  std::vector<json> finals{*segment};
  for (const auto& more : segmentsUntilDone(*socket)) finals.push_back(more);

  const std::string heard = joinedText(finals);
  EXPECT_GE(wordOverlap(fixture.sentence, heard), 0.8) << heard;
  EXPECT_GE(finals.front()["start"].get<double>(), fixture.speechStart - placementSlack);
  EXPECT_LE(finals.back()["end"].get<double>(), fixture.speechEnd + placementSlack);
  EXPECT_LT(finals.front()["start"].get<double>(), finals.back()["end"].get<double>());
  EXPECT_EQ(idsOf(segmentsUntilDone(*viewer)), idsOf(finals));
  EXPECT_EQ(idsOf(storedSegments(recordingId)), idsOf(finals));
}

// The owner drops in mid-sentence and comes back: what was said before the drop is finished and
// stored while nobody is attached, handed back in the ready frame, and nothing is lost or doubled.
TEST_F(LiveRecognitionTest, DropInMidSentenceLosesAndRepeatsNoFinal) {
  const SpeechFixture fixture = loadSpeechFixture();
  const std::size_t middle =
      static_cast<std::size_t>((fixture.speechStart + fixture.speechEnd) / 2 * sampleRate) /
      frameSamples * frameSamples;
  json ready;
  auto socket = startMeeting("dropping-tab", ready, englishOnly);
  const std::string recordingId = ready["recording_id"];
  auto viewer = open(viewerPath(member, recordingId));
  ASSERT_TRUE(viewer->waitFor("ready"));

  stream(*socket, fixture.samples, 0, middle);
  socket->drop();
  // The viewer sees the owner leave, then the final of what was said before.
  std::vector<std::string> viewerSaw;
  bool ownerLeft = false;
  while (const auto frame = viewer->next(std::chrono::seconds(30))) {
    if ((*frame)["type"] == "segment") viewerSaw.push_back((*frame)["segment_id"]);
    if ((*frame)["type"] == "segment" && ownerLeft) break;
    if ((*frame)["type"] == "owner_connection") ownerLeft = true;
  }
  ASSERT_TRUE(ownerLeft);
  ASSERT_FALSE(viewerSaw.empty()) << "the audio before the drop was not finished";

  json again;
  auto back =
      startMeeting("dropping-tab", again, englishOnly + "&resume_recording_id=" + recordingId);
  EXPECT_EQ(again["attached"], true);
  EXPECT_DOUBLE_EQ(again["duration"].get<double>(), middle / sampleRate);
  EXPECT_EQ(idsOf(again["segments"]), viewerSaw);
  stream(*back, fixture.samples, middle, fixture.samples.size());
  back->sendJson({{"type", "stop"}});
  const auto afterReturn = segmentsUntilDone(*back);

  auto seen = idsOf(again["segments"]);
  for (const auto& id : idsOf(afterReturn)) seen.push_back(id);
  const json stored = storedSegments(recordingId);
  EXPECT_EQ(idsOf(stored), seen);
  EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), seen.size());
  EXPECT_GE(seen.size(), 2u);
  for (const auto& id : idsOf(segmentsUntilDone(*viewer))) viewerSaw.push_back(id);
  EXPECT_EQ(viewerSaw, seen);
  EXPECT_GE(wordOverlap(fixture.sentence, joinedText(stored)), 0.6) << joinedText(stored);
}

// A meeting ended and resumed: the ready frame hands back what was kept, and the new finals
// follow it on the meeting clock and in the stored order, none repeated.
TEST_F(LiveRecognitionTest, ResumedMeetingAddsAfterTheStoredFinals) {
  const SpeechFixture fixture = loadSpeechFixture();
  json ready;
  auto socket = startMeeting("first-tab", ready, englishOnly);
  const std::string recordingId = ready["recording_id"];
  stream(*socket, fixture.samples, 0, fixture.samples.size());
  socket->sendJson({{"type", "stop"}});
  const auto before = segmentsUntilDone(*socket);
  ASSERT_FALSE(before.empty());

  json again;
  auto resumed =
      startMeeting("later-tab", again, englishOnly + "&resume_recording_id=" + recordingId);
  EXPECT_EQ(idsOf(again["segments"]), idsOf(before));
  stream(*resumed, fixture.samples, 0, fixture.samples.size());
  resumed->sendJson({{"type", "stop"}});
  const auto after = segmentsUntilDone(*resumed);
  ASSERT_FALSE(after.empty());
  const double firstLength = static_cast<double>(fixture.samples.size()) / sampleRate;
  EXPECT_GE(after.front()["start"].get<double>(), firstLength - placementSlack);

  auto seen = idsOf(before);
  for (const auto& id : idsOf(after)) seen.push_back(id);
  const json stored = storedSegments(recordingId);
  EXPECT_EQ(idsOf(stored), seen);
  EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), seen.size());
  for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i]["sequence"], i);
}

// A meeting paused mid-sentence three times: each pause delivers what was said before it while
// paused, the finals follow each other on the meeting clock (paused time does not count), and one
// recognition stream, so one decoder, serves the whole meeting.
TEST_F(LiveRecognitionTest, PausesKeepOneRecognizerAndTheMeetingClock) {
  const SpeechFixture fixture = loadSpeechFixture();
  const std::size_t middle =
      static_cast<std::size_t>((fixture.speechStart + fixture.speechEnd) / 2 * sampleRate) /
      frameSamples * frameSamples;
  const double length = static_cast<double>(fixture.samples.size()) / sampleRate;
  constexpr int cycles = 3;
  json ready;
  auto socket = startMeeting("pausing-tab", ready, englishOnly);
  const std::string recordingId = ready["recording_id"];

  std::vector<json> finals;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    SCOPED_TRACE(cycle);
    stream(*socket, fixture.samples, 0, middle);
    socket->sendJson({{"type", "pause"}});
    const auto beforePause = socket->waitFor("segment", std::chrono::seconds(60));
    ASSERT_TRUE(beforePause) << "no final for what was said before the pause";
    finals.push_back(*beforePause);
    socket->sendJson({{"type", "resume"}});
    stream(*socket, fixture.samples, middle, fixture.samples.size());
  }
  socket->sendJson({{"type", "stop"}});
  const auto done = socket->waitFor("done", std::chrono::seconds(60));
  ASSERT_TRUE(done);
  EXPECT_DOUBLE_EQ((*done)["duration"].get<double>(), cycles * length);
  const json stored = storedSegments(recordingId);
  ASSERT_GE(stored.size(), 2u * cycles) << stored.dump();

  // Each stored final lies in the cycle it was spoken in, after the one before it.
  double lastEnd = 0;
  for (const auto& segment : stored) {
    const double start = segment["start"].get<double>();
    const double end = segment["end"].get<double>();
    const double cycleAt = std::floor(start / length) * length;
    EXPECT_GE(start, lastEnd) << segment.dump();
    EXPECT_GE(start, cycleAt + fixture.speechStart - placementSlack) << segment.dump();
    EXPECT_LE(end, cycleAt + fixture.speechEnd + placementSlack) << segment.dump();
    lastEnd = end;
  }
  for (int cycle = 0; cycle < cycles; ++cycle) {
    // The final that came while paused ends where the pause cut the sentence.
    EXPECT_LE(finals[cycle]["end"].get<double>(),
              cycle * length + middle / sampleRate + placementSlack)
        << finals[cycle].dump();
  }
  EXPECT_GE(wordOverlap(fixture.sentence, joinedText(stored)), 0.6) << joinedText(stored);
  EXPECT_EQ(recognitionStarts(recordingId), 1);
}

// Ten held-back minutes sent at once: the meeting takes a minute and the allowance's slack (and
// what the wall clock added meanwhile), the owner is warned once, the clock and the audio file
// count only what was taken, and the stop is not held up by the rest.
TEST_F(LiveRecognitionTest, AudioAheadOfRealTimeIsDroppedWithOneWarning) {
  const auto began = std::chrono::steady_clock::now();
  json ready;
  auto socket = startMeeting("burst-tab", ready, englishOnly);
  const std::string recordingId = ready["recording_id"];
  const std::vector<int16_t> minute(60 * 16000, 0);
  for (int i = 0; i < 10; ++i) socket->sendAudio(minute);
  socket->sendJson({{"type", "stop"}});

  std::vector<json> warnings;
  std::optional<json> done;
  while (const auto frame = socket->next(std::chrono::seconds(120))) {
    if ((*frame)["type"] == "warning") warnings.push_back(*frame);
    if ((*frame)["type"] == "done") {
      done = frame;
      break;
    }
  }
  ASSERT_TRUE(done) << "no done frame";
  // Every frame had arrived by the time done came: the allowance grew no longer than this.
  const std::chrono::duration<double> wallClock = std::chrono::steady_clock::now() - began;
  ASSERT_EQ(warnings.size(), 1u) << json(warnings).dump();
  EXPECT_NE(warnings[0]["message"].get<std::string>().find("real time"), std::string::npos);
  const double duration = (*done)["duration"].get<double>();
  EXPECT_GE(duration, 65.0);
  EXPECT_LE(duration, 65.0 + wallClock.count());
  const auto audio =
      recognition::testing::readWav(service->dataFolder() / "recordings" / (recordingId + ".wav"));
  EXPECT_DOUBLE_EQ(static_cast<double>(audio.size()) / sampleRate, duration);
  EXPECT_EQ(recognitionStarts(recordingId), 1);
}

}  // namespace
}  // namespace tavrel::service::testing
