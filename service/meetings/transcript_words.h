#pragma once
// The words that carry a transcript's meaning: lower-cased, with common stop words of the
// meeting languages left out, for ranking sentences and passages without any outside model.

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// The content words of `text`: runs of letters and digits, lower-cased (ASCII), without stop
/// words of English and Vietnamese; each Chinese or Japanese character counts as a word, since
/// those scripts do not separate words by spaces.
std::vector<std::string> contentWords(std::string_view text);

/// `text` cut into sentences at ".", "!", "?" and their full-width forms; trimmed, none empty.
std::vector<std::string> sentencesOf(std::string_view text);

}  // namespace tavrel::service
