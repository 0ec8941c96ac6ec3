#include "service/recognition/testing/word_overlap.h"

#include <gtest/gtest.h>

namespace tavrel::recognition::testing {
namespace {

// The measure the recognition tests lean on: words in order, case and spacing ignored.
TEST(WordOverlapTest, CountsSpokenWordsHeardInOrder) {
  struct Case {
    const char* spoken;
    const char* heard;
    double overlap;
  };
  const Case cases[] = {
      {"we need to finish the report", "we need to finish the report", 1},
      {"we need to finish the report", "We  need to FINISH the report ", 1},
      {"we need to finish the report", "we need to for the report", 5.0 / 6},
      {"we need to finish the report", "we need finish the report on friday", 5.0 / 6},
      {"we need to finish the report", "report the finish to need we", 1.0 / 6},
      {"we need to finish the report", "", 0},
      {"", "we need", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spoken) + " | " + c.heard);
    EXPECT_DOUBLE_EQ(wordOverlap(c.spoken, c.heard), c.overlap);
  }
}

}  // namespace
}  // namespace tavrel::recognition::testing
