#pragma once
// How closely recognised text follows the words that were spoken.

#include <string_view>

namespace tavrel::recognition::testing {

/// The share of `spoken`'s words that `heard` has in the same order (their longest common
/// subsequence), ignoring case: 1 for a perfect match, 0 for nothing in common or empty input.
double wordOverlap(std::string_view spoken, std::string_view heard);

}  // namespace tavrel::recognition::testing
