// Extractive summaries of a small transcript.

#include "service/meetings/extractive_summary.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

const std::vector<std::string> transcript = {
    "Good morning everyone.",
    "The budget for the launch is the main topic today.",
    "I had coffee.",
    "The launch budget needs approval before the launch date. Marketing agrees.",
    "Anyway, see you.",
    "We will review the budget again next week.",
};

// The sentences about the meeting's recurring words win, in transcript order.
TEST(ExtractiveSummary, PicksRepresentativeSentencesInOrder) {
  EXPECT_EQ(keySentences(transcript, 2),
            (std::vector<std::string>{"The budget for the launch is the main topic today.",
                                      "The launch budget needs approval before the launch date."}));
  EXPECT_EQ(keySentences(transcript, 100).size(), 7u) << "every sentence with content words";
  EXPECT_EQ(keySentences({"Same words.", "Same words."}, 5).size(), 1u) << "no repeats";
}

// The summary starts with its title and lists one sentence per three of the transcript.
TEST(ExtractiveSummary, TitledListOfKeySentences) {
  const std::string summary = extractiveSummary(transcript);
  EXPECT_EQ(summary.rfind(extractiveSummaryTitle, 0), 0u);
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 1 + 3);
  EXPECT_NE(summary.find("\n- The launch budget needs approval"), std::string::npos);
  EXPECT_EQ(extractiveSummary({}), "");
  EXPECT_EQ(extractiveSummary({"Um, the, and."}), "") << "only stop words";
}

}  // namespace
}  // namespace tavrel::service
