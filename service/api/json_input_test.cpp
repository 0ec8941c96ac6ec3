// Outside JSON: nesting is bounded while parsing, and text that is not JSON (invalid UTF-8 in a
// string included) is refused.

#include "service/api/json_input.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

std::string nestedArrays(std::size_t depth, std::string_view inside = "1") {
  return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

std::string nestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

TEST(JsonInput, BoundsNestingAndRefusesInvalidText) {
  const auto limit = static_cast<std::size_t>(maxJsonInputDepth);
  const struct {
    const char* what;
    std::string text;
    std::optional<JsonInputFault> fault;
  } cases[] = {
      {"a number", "7", std::nullopt},
      {"arrays at the limit", nestedArrays(limit), std::nullopt},
      {"objects at the limit", nestedObjects(limit), std::nullopt},
      {"empty arrays at the limit", nestedArrays(limit, ""), std::nullopt},
      {"arrays one past the limit", nestedArrays(limit + 1), JsonInputFault::tooDeep},
      {"objects one past the limit", nestedObjects(limit + 1), JsonInputFault::tooDeep},
      {"deep inside a field after shallow ones",
       R"({"type":"auth_refresh","token":)" + nestedArrays(900000) + "}", JsonInputFault::tooDeep},
      {"deep and never closed", std::string(100000, '['), JsonInputFault::tooDeep},
      {"not JSON", "{\"type\":", JsonInputFault::invalid},
      {"empty", "", JsonInputFault::invalid},
      {"junk after the value", "{} {}", JsonInputFault::invalid},
      {"a string that is not UTF-8", "{\"name\":\"\x80\x80\"}", JsonInputFault::invalid},
      {"a lone surrogate escape", R"({"name":"\ud800"})", JsonInputFault::invalid},
  };
  for (const auto& c : cases) {
    const JsonInput input = parseJsonInput(c.text);
    EXPECT_EQ(input.fault, c.fault) << c.what;
    EXPECT_EQ(input.value.is_discarded(), c.fault.has_value()) << c.what;
    EXPECT_EQ(input.faultText().empty(), !c.fault.has_value()) << c.what;
  }
}

// An accepted text comes back whole, values beside a deep part included.
TEST(JsonInput, KeepsAcceptedValuesWhole) {
  const std::string text = R"({"a":)" + nestedArrays(maxJsonInputDepth - 1) + R"(,"b":"é"})";
  const JsonInput input = parseJsonInput(text);
  ASSERT_FALSE(input.fault);
  EXPECT_EQ(input.value, nlohmann::json::parse(text));
}

}  // namespace
}  // namespace tavrel::service
