#pragma once
// What recognition hands back: a piece of text placed on the meeting clock.

#include <string>

namespace tavrel::recognition {

/// Words recognised in a meeting, with their place on the meeting clock.
struct RecognizedText {
  /// The words, separated by single spaces; never empty.
  std::string text;
  /// Meeting-clock seconds where the first word starts.
  double start = 0;
  /// Meeting-clock seconds where the last word ends.
  double end = 0;
  /// True once the utterance has ended; a partial may still change.
  bool isFinal = false;

  bool operator==(const RecognizedText&) const = default;
};

}  // namespace tavrel::recognition
