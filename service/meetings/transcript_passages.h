#pragma once
// Answers to questions about a meeting without a language model: the transcript passages that
// share the most meaningful words with the question.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// Indexes of at most `count` of `passages` sharing content words with `question`, best first;
/// a shared word weighs more the fewer passages hold it. Passages sharing none are left out.
std::vector<std::size_t> bestPassages(const std::vector<std::string>& passages,
                                      std::string_view question, std::size_t count);

}  // namespace tavrel::service
