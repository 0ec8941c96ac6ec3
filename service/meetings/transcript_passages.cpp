/*
 * Ranks passages by the content words they share with a question. A first pass collects the shared
 * words of each passage and counts how many passages hold each word; scoring needs those counts
 * complete, so it runs as a second pass. Each shared word adds 1 divided by its count.
 */
#include "service/meetings/transcript_passages.h"

#include <algorithm>
#include <map>
#include <set>

#include "service/meetings/transcript_words.h"

namespace tavrel::service {

std::vector<std::size_t> bestPassages(const std::vector<std::string>& passages,
                                      std::string_view question, std::size_t count) {
  const auto asked = contentWords(question);
  const std::set<std::string> questionWords(asked.begin(), asked.end());
  std::vector<std::set<std::string>> shared;
  std::map<std::string, double> holders;
  for (const auto& passage : passages) {
    // A set, so a word repeated within one passage counts once.
    std::set<std::string> found;
    for (auto& word : contentWords(passage)) {
      if (questionWords.contains(word)) found.insert(std::move(word));
    }
    for (const auto& word : found) holders[word] += 1;
    shared.push_back(std::move(found));
  }

  std::vector<std::pair<double, std::size_t>> scored;
  for (std::size_t i = 0; i < passages.size(); ++i) {
    double score = 0;
    for (const auto& word : shared[i]) score += 1.0 / holders[word];
    if (score > 0) scored.emplace_back(score, i);
  }
  // The stable sort leaves equal scores in passage order.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::size_t> best;
  for (std::size_t i = 0; i < std::min(count, scored.size()); ++i) best.push_back(scored[i].second);
  return best;
}

}  // namespace tavrel::service
