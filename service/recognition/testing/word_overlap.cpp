#include "service/recognition/testing/word_overlap.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel::recognition::testing {
namespace {

std::vector<std::string> words(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::istringstream in(lower);
  std::vector<std::string> result;
  for (std::string word; in >> word;) {
    result.push_back(word);
  }
  return result;
}

}  // namespace

double wordOverlap(std::string_view spoken, std::string_view heard) {
  const auto a = words(spoken);
  const auto b = words(heard);
  if (a.empty()) {
    return 0;
  }
  // Longest common subsequence, one row at a time.
  std::vector<size_t> previous(b.size() + 1, 0);
  std::vector<size_t> current(b.size() + 1, 0);
  for (const auto& word : a) {
    for (size_t j = 0; j < b.size(); ++j) {
      current[j + 1] = word == b[j] ? previous[j] + 1 : std::max(previous[j + 1], current[j]);
    }
    std::swap(previous, current);
  }
  return static_cast<double>(previous[b.size()]) / static_cast<double>(a.size());
}

}  // namespace tavrel::recognition::testing
