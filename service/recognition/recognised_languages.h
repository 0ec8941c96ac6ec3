#pragma once
// The spoken languages the bundled model recognises: the one list the service announces and checks
// meetings against.

#include <array>
#include <string_view>

namespace tavrel::recognition {

/// The model's language, an ISO 639-1 code.
inline constexpr std::string_view modelLanguage = "en";

/// Every language the service recognises, as the client is told them.
inline constexpr std::array<std::string_view, 1> recognisedLanguages{modelLanguage};

/// Whether speech in `language` ("en", "en-US", "en_GB") is recognised: its base code is listed.
inline bool recognises(std::string_view language) {
  const std::string_view base = language.substr(0, language.find_first_of("-_"));
  for (const auto known : recognisedLanguages) {
    if (base == known) return true;
  }
  return false;
}

}  // namespace tavrel::recognition
