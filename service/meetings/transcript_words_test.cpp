// Content words and sentences of transcript text in the meeting languages.

#include "service/meetings/transcript_words.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

using Words = std::vector<std::string>;

TEST(TranscriptWords, ContentWords) {
  const std::vector<std::pair<std::string, Words>> cases = {
      {"The BUDGET is due, and we ship v2!", {"budget", "due", "ship", "v2"}},
      {"Chúng ta cần chốt ngân sách", {"cần", "chốt", "ngân", "sách"}},
      {"予算は金曜日です", {"予", "算", "金", "曜", "日"}},
      {"«quoted» — dash…", {"quoted", "dash"}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(contentWords(text), expected) << text;
}

TEST(TranscriptWords, Sentences) {
  const std::vector<std::pair<std::string, Words>> cases = {
      {"Version 3.5 ships. Really? Yes!", {"Version 3.5 ships.", "Really?", "Yes!"}},
      {"予算は金曜日です。確認しますか？はい", {"予算は金曜日です。", "確認しますか？", "はい"}},
      {"no end mark", {"no end mark"}},
      {"  . ", {"."}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(sentencesOf(text), expected) << text;
}

}  // namespace
}  // namespace tavrel::service
