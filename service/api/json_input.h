#pragma once
// JSON that comes from outside (request bodies, socket frames, form fields): parsed with a bound
// on nesting, because copying or printing a value recurses once per level and a few hundred
// thousand levels overflow the stack.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::service {

/// The deepest nesting of arrays and objects accepted ("[]" is 1, a number 0).
inline constexpr int maxJsonInputDepth = 64;

/// Why outside JSON was refused.
enum class JsonInputFault {
  /// Not JSON (invalid UTF-8 in a string included).
  invalid,
  /// Arrays and objects nested deeper than maxJsonInputDepth.
  tooDeep,
};

/// Outside JSON, parsed or refused.
struct JsonInput {
  /// The value; discarded when refused.
  nlohmann::json value;
  /// Why the text was refused; none when it was accepted.
  std::optional<JsonInputFault> fault;
  /// What the fault is, for a reply or a log line; empty when accepted.
  std::string faultText() const;
};

/// Parses `text` with nlohmann's parser, refusing invalid JSON and nesting deeper than
/// maxJsonInputDepth (found while parsing: no deep value is ever built).
JsonInput parseJsonInput(std::string_view text);

}  // namespace tavrel::service
