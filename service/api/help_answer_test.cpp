// The help assistant quotes the best entry of the asked language and says when none matches.

#include "service/api/help_answer.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

// Proves the compiled-in file holds the six entries in each language, the last one about
// microphone errors.
TEST(HelpAnswer, EveryLanguageHasTheEntries) {
  for (const char* language : {"en", "ja", "vi"}) {
    const auto& entries = helpEntries(language);
    ASSERT_EQ(entries.size(), 6u) << language;
    EXPECT_NE(entries.back().answer.find("532"), std::string::npos) << language;
  }
  EXPECT_TRUE(helpEntries("ko").empty());
}

// Proves questions reach the entry that answers them, in each language, and that a question no
// entry shares words with is told so rather than given a random entry.
TEST(HelpAnswer, QuotesTheBestEntryOrSaysNoneMatches) {
  const struct {
    const char* language;
    const char* message;
    const char* expected;
  } cases[] = {
      {"en", "How do I create a project?", "From the help entry \"How do I create a project?\""},
      {"en", "what does error 532 mean", "Microphone errors when creating a meeting"},
      {"en", "How can I upload documents", "How do I upload documents?"},
      {"en", "How do I change one word's color in a slide?", "No help entry matches"},
      {"en", "   ", "No help entry matches"},
      {"ja", "資料をアップロード", "ヘルプ項目「資料をアップロードするには?」"},
      {"ja", "エラー 531", "会議作成時のマイクエラー"},
      {"vi", "gửi bản tóm tắt qua e-mail", "Làm sao để gửi bản tóm tắt cuộc họp qua e-mail?"},
      {"vi", "zzzz", "Không có mục trợ giúp nào"},
  };
  for (const auto& c : cases) {
    const std::string answer = helpAnswer(c.language, c.message);
    EXPECT_NE(answer.find(c.expected), std::string::npos)
        << c.language << " " << c.message << ": " << answer;
  }
  EXPECT_EQ(helpAnswer("ko", "project"), "");
}

}  // namespace
}  // namespace tavrel::service
