#pragma once
// Summaries without a language model: the sentences that best represent a transcript, quoted in
// its own language and order. The title says so, so nobody takes them for written summaries.

#include <string>
#include <vector>

namespace tavrel::service {

/// The title every summary starts with.
inline constexpr const char* extractiveSummaryTitle =
    "Extractive summary (key sentences quoted from the transcript)";

/// At most `count` sentences of `transcript` (its segments' texts, in order) whose content words
/// are the most frequent in the whole transcript, in transcript order, without repeats.
std::vector<std::string> keySentences(const std::vector<std::string>& transcript,
                                      std::size_t count);

/// The title and the key sentences as a list: one per three sentences of the transcript, at
/// least one and at most five. Empty when the transcript has no content words.
std::string extractiveSummary(const std::vector<std::string>& transcript);

}  // namespace tavrel::service
