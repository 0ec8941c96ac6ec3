#pragma once
// Lets GoogleTest print recognised texts in failure messages.

#include <ostream>

#include "service/recognition/recognized_text.h"

namespace tavrel::recognition {

/// Prints `text` as `final [1.19, 4.43] "the words"`.
inline void PrintTo(const RecognizedText& text, std::ostream* out) {
  *out << (text.isFinal ? "final" : "partial") << " [" << text.start << ", " << text.end << "] \""
       << text.text << '"';
}

}  // namespace tavrel::recognition
