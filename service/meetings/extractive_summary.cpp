#include "service/meetings/extractive_summary.h"

#include <algorithm>
#include <map>
#include <set>

#include "service/meetings/transcript_words.h"

namespace tavrel::service {

namespace {

constexpr std::size_t sentencesPerKeySentence = 3;
constexpr std::size_t mostKeySentences = 5;

std::vector<std::string> allSentences(const std::vector<std::string>& transcript) {
  std::vector<std::string> sentences;
  for (const auto& text : transcript) {
    for (auto& sentence : sentencesOf(text)) sentences.push_back(std::move(sentence));
  }
  return sentences;
}

}  // namespace

std::vector<std::string> keySentences(const std::vector<std::string>& transcript,
                                      std::size_t count) {
  const auto sentences = allSentences(transcript);
  std::vector<std::vector<std::string>> words;
  std::map<std::string, double> frequency;
  for (const auto& sentence : sentences) {
    words.push_back(contentWords(sentence));
    for (const auto& word : words.back()) frequency[word] += 1;
  }

  // A sentence's score is the mean frequency of its words, so long sentences win only by
  // saying what the meeting says often.
  struct Scored {
    double score;
    std::size_t index;
  };
  std::vector<Scored> scored;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    if (words[i].empty() || !seen.insert(sentences[i]).second) continue;
    double total = 0;
    for (const auto& word : words[i]) total += frequency[word];
    scored.push_back({total / static_cast<double>(words[i].size()), i});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });
  scored.resize(std::min(scored.size(), count));
  std::sort(scored.begin(), scored.end(),
            [](const Scored& a, const Scored& b) { return a.index < b.index; });

  std::vector<std::string> chosen;
  for (const auto& entry : scored) chosen.push_back(sentences[entry.index]);
  return chosen;
}

std::string extractiveSummary(const std::vector<std::string>& transcript) {
  const std::size_t sentenceCount = allSentences(transcript).size();
  const std::size_t count = std::clamp<std::size_t>(
      (sentenceCount + sentencesPerKeySentence - 1) / sentencesPerKeySentence, 1, mostKeySentences);
  const auto sentences = keySentences(transcript, count);
  if (sentences.empty()) return {};
  std::string summary = std::string(extractiveSummaryTitle) + "\n";
  for (const auto& sentence : sentences) summary += "\n- " + sentence;
  return summary;
}

}  // namespace tavrel::service
