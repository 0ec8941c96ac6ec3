#include "service/api/help_answer.h"

#include <map>
#include <nlohmann/json.hpp>

#include "service/meetings/transcript_passages.h"

namespace tavrel::service {

namespace {

struct Wording {
  std::string_view before;
  std::string_view after;
  std::string_view none;
};

const std::map<std::string, Wording, std::less<>>& wordings() {
  static const std::map<std::string, Wording, std::less<>> all{
      {"en",
       {"From the help entry \"", "\":\n\n",
        "No help entry matches that question. Try other words, or browse the questions on this "
        "page."}},
      {"ja",
       {"ヘルプ項目「", "」より:\n\n",
        "その質問に合うヘルプ項目は見つかりませんでした。別の言葉で質問するか、このページの質問"
        "一覧をご覧ください。"}},
      {"vi",
       {"Từ mục trợ giúp \"", "\":\n\n",
        "Không có mục trợ giúp nào khớp với câu hỏi này. Hãy thử dùng từ khác hoặc xem các câu hỏi "
        "trên trang này."}},
  };
  return all;
}

std::map<std::string, std::vector<HelpEntry>, std::less<>> parsedEntries() {
  std::map<std::string, std::vector<HelpEntry>, std::less<>> entries;
  const auto file = nlohmann::json::parse(helpEntriesJson());
  for (const auto& [language, list] : file.items()) {
    for (const auto& entry : list) {
      entries[language].push_back({entry.at("category").get<std::string>(),
                                   entry.at("question").get<std::string>(),
                                   entry.at("answer").get<std::string>()});
    }
  }
  return entries;
}

}  // namespace

const std::vector<HelpEntry>& helpEntries(std::string_view language) {
  static const auto entries = parsedEntries();
  static const std::vector<HelpEntry> none;
  const auto found = entries.find(language);
  return found == entries.end() ? none : found->second;
}

std::string helpAnswer(std::string_view language, std::string_view message) {
  const auto wording = wordings().find(language);
  if (wording == wordings().end()) return {};
  const auto& entries = helpEntries(language);
  std::vector<std::string> passages;
  for (const auto& entry : entries) {
    passages.push_back(entry.category + " " + entry.question + " " + entry.answer);
  }
  const auto best = bestPassages(passages, message, 1);
  if (best.empty()) return std::string(wording->second.none);
  const HelpEntry& entry = entries[best.front()];
  return std::string(wording->second.before) + entry.question + std::string(wording->second.after) +
         entry.answer;
}

}  // namespace tavrel::service
