/*
 * Turns a Range header and a file size into ranges that lie within the file. Items are read one by
 * one: a malformed item makes the answer the whole file, while an item that misses the file is
 * only dropped.
 */
#include "host/byte_ranges.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/text.h"

namespace tavrel {
namespace {

std::optional<std::uint64_t> parseNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Leftover characters and values beyond 64 bits both fail, so "12x" is not a number.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

RangeRequest parseRange(std::string_view header, std::uint64_t size) {
  constexpr std::string_view unit = "bytes=";
  const RangeRequest whole;
  if (!header.starts_with(unit)) return whole;
  header.remove_prefix(unit.size());

  RangeRequest result{RangeRequest::Kind::ranges, {}};
  bool sawUnsatisfiable = false;
  std::uint64_t total = 0;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    const std::string_view item = text::trimWhitespace(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    if (item.empty()) continue;
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view first = text::trimWhitespace(item.substr(0, dash));
    const std::string_view last = text::trimWhitespace(item.substr(dash + 1));
    ByteRange range;
    if (first.empty()) {
      // A suffix: the final N bytes.
      const auto suffix = parseNumber(last);
      if (!suffix) return whole;
      if (*suffix == 0 || size == 0) {
        sawUnsatisfiable = true;
        continue;
      }
      // For a file of 300 bytes, "-500" gives start 0 and length 300.
      range.length = std::min(*suffix, size);
      range.start = size - range.length;
    } else {
      const auto start = parseNumber(first);
      if (!start) return whole;
      // For an empty file this wraps around, but the start check below drops the item before the
      // value is used.
      std::optional<std::uint64_t> end = size - 1;
      if (!last.empty()) {
        end = parseNumber(last);
        if (!end || *end < *start) return whole;
      }
      if (*start >= size) {
        sawUnsatisfiable = true;
        continue;
      }
      range.start = *start;
      range.length = std::min(*end, size - 1) - *start + 1;
    }
    total += range.length;
    result.ranges.push_back(range);
  }
  if (result.ranges.empty()) {
    return sawUnsatisfiable ? RangeRequest{RangeRequest::Kind::unsatisfiable, {}} : whole;
  }
  // Overlaps count twice: "0-99,0-99" of a 150-byte file adds up to 200, so the whole file is
  // sent.
  if (total > size) return whole;
  return result;
}

}  // namespace tavrel
