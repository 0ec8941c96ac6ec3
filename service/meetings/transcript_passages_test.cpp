// Finding the transcript passages that answer a question.

#include "service/meetings/transcript_passages.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

TEST(TranscriptPassages, RanksByRareSharedWords) {
  const std::vector<std::string> passages = {
      "The meeting starts now.",
      "The budget deadline is Friday.",
      "The meeting budget was approved.",
      "Nothing related here.",
  };
  struct Case {
    const char* question;
    std::size_t count;
    std::vector<std::size_t> expected;
  };
  // "deadline" is in one passage and "budget" in two, so for the second question passage 1 scores
  // 1 + 1/2 and passage 2 scores 1/2. For "meeting budget" passage 2 scores 1/2 + 1/2, ahead of
  // 1/2 for passages 0 and 1.
  const std::vector<Case> cases = {
      {"When is the deadline?", 3, {1}},
      {"What about the budget deadline?", 3, {1, 2}},
      {"meeting budget", 1, {2}},
      {"What is the weather?", 3, {}},
      {"the and of", 3, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bestPassages(passages, c.question, c.count), c.expected) << c.question;
  }
}

}  // namespace
}  // namespace tavrel::service
