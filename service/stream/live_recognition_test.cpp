// Speech streamed over the owner socket comes back as transcript segments on the meeting clock,
// each stored once, also when the owner's connection drops in the middle of a sentence.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <vector>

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

}  // namespace
}  // namespace tavrel::service::testing
