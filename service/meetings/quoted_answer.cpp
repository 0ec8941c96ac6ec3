/*
 * Answers a question by loading the whole transcript, ranking its texts against the question and
 * quoting the best ones with speaker and time.
 */
#include "service/meetings/quoted_answer.h"

#include <limits>

#include "service/meetings/recording_record.h"
#include "service/meetings/transcript_passages.h"

namespace tavrel::service {

namespace {

constexpr std::size_t quotedPassages = 3;

}  // namespace

std::string quotedAnswer(ServiceContext& context, const Recording& recording,
                         const std::string& question) {
  const auto segments =
      context.recordings.segments(recording.id, 0, std::numeric_limits<long long>::max());
  std::vector<std::string> texts;
  // Texts keep the order of the segments, so an index from bestPassages also finds the speaker and
  // start time.
  for (const auto& segment : segments) texts.push_back(segment.text);
  const auto best = bestPassages(texts, question, quotedPassages);
  if (best.empty()) {
    return "No passage of the transcript matches the question. This assistant only quotes the "
           "transcript.";
  }
  std::string answer = "The closest passages of the transcript:\n";
  for (const std::size_t index : best) {
    const auto& segment = segments[index];
    // The cast drops the fraction: a start of 65.8 is quoted as "65 s".
    answer += "\n> " + speakerLabel(recording, segment.speaker) + " (" +
              std::to_string(static_cast<long long>(segment.start)) + " s): " + segment.text;
  }
  return answer;
}

}  // namespace tavrel::service
