#pragma once
// The help page's assistant without a language model: it quotes the help entry of the asked
// language that shares the most meaningful words with the question, or says that none does. The
// entries are the web client's own help entries, compiled in from the one file both use.

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// One help entry.
struct HelpEntry {
  std::string category;
  std::string question;
  std::string answer;
};

/// The compiled-in entries of `language` ("en", "ja" or "vi"); empty for any other.
const std::vector<HelpEntry>& helpEntries(std::string_view language);

/// The answer in `language` to `message`: the best entry's question and answer, or a text saying
/// that no entry matches.
std::string helpAnswer(std::string_view language, std::string_view message);

/// The help entries file as compiled in (generated from web/help/helpEntries.json).
std::string_view helpEntriesJson();

}  // namespace tavrel::service
