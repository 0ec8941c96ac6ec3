/*
 * Orders release versions by parsing each string into parts and comparing them from most to least
 * significant. Numbers stay as digit strings throughout, so their length is unlimited and nothing
 * can overflow. The public functions all go through parse, which accepts only a leading "v"; the
 * two taking manifest versions add it themselves.
 */
#include "updater/version.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::updater {
namespace {

struct Parsed {
  std::string major, minor, patch;
  // These views point into the text given to parse, which must outlive the result.
  std::vector<std::string_view> prerelease;
};

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  });
}

// A numeric part: digits without a leading zero (except "0" itself).
std::optional<std::string> takeNumber(std::string_view& rest) {
  size_t n = 0;
  while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
  // On refusal rest is left untouched. From "10.2" the function returns "10" and leaves ".2",
  // while "01" is refused.
  if (n == 0 || (n > 1 && rest[0] == '0')) return std::nullopt;
  std::string number(rest.substr(0, n));
  rest.remove_prefix(n);
  return number;
}

// Empty pieces are kept, so "a..b" gives three parts and "" gives one, letting callers reject them
// as identifiers.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::optional<Parsed> parse(std::string_view v) {
  if (v.empty() || v[0] != 'v') return std::nullopt;
  v.remove_prefix(1);
  Parsed p;
  auto major = takeNumber(v);
  if (!major) return std::nullopt;
  p.major = *major;
  // Missing parts count as zero, which makes "v1" equal to "v1.0.0".
  p.minor = p.patch = "0";
  if (v.empty()) return p;  // short form MAJOR
  if (v[0] != '.') return std::nullopt;
  v.remove_prefix(1);
  auto minor = takeNumber(v);
  if (!minor) return std::nullopt;
  p.minor = *minor;
  if (v.empty()) return p;  // short form MAJOR.MINOR
  if (v[0] != '.') return std::nullopt;
  v.remove_prefix(1);
  auto patch = takeNumber(v);
  if (!patch) return std::nullopt;
  p.patch = *patch;
  if (!v.empty() && v[0] == '-') {
    const size_t end = v.find('+');
    // The length is end - 1 because the hyphen is skipped: in "-rc.1+b7" the plus is at 5, so four
    // characters give "rc.1".
    const std::string_view pre = v.substr(1, end == std::string_view::npos ? end : end - 1);
    for (std::string_view id : split(pre)) {
      if (!isIdentifier(id) || (isDigits(id) && id.size() > 1 && id[0] == '0')) return std::nullopt;
      p.prerelease.push_back(id);
    }
    v = end == std::string_view::npos ? std::string_view() : v.substr(end);
  }
  if (!v.empty() && v[0] == '+') {
    // Build identifiers are validated and then dropped, so they never affect order. Leading zeros
    // are allowed here.
    for (std::string_view id : split(v.substr(1))) {
      if (!isIdentifier(id)) return std::nullopt;
    }
    v = {};
  }
  if (!v.empty()) return std::nullopt;
  return p;
}

// Numbers of any length compare by length first, then digit by digit.
int compareNumbers(std::string_view a, std::string_view b) {
  // Length decides only because parse refuses leading zeros: "10" is longer than "9" and therefore
  // larger.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int compareIdentifiers(std::string_view a, std::string_view b) {
  const bool an = isDigits(a), bn = isDigits(b);
  if (an && bn) return compareNumbers(a, b);
  // A numeric identifier ranks below one with letters or hyphens, so "1" comes before "beta".
  if (an != bn) return an ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int comparePrerelease(const std::vector<std::string_view>& a,
                      const std::vector<std::string_view>& b) {
  // No pre-release ranks above having one, so "v1.0.0" beats "v1.0.0-rc.1".
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (int c = compareIdentifiers(a[i], b[i]); c != 0) return c;
  }
  // With all shared identifiers equal, the longer list wins: "alpha" is below "alpha.1".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  const auto pa = parse(a), pb = parse(b);
  if (!pa || !pb) return pa ? 1 : (pb ? -1 : 0);
  if (int c = compareNumbers(pa->major, pb->major); c != 0) return c;
  if (int c = compareNumbers(pa->minor, pb->minor); c != 0) return c;
  if (int c = compareNumbers(pa->patch, pb->patch); c != 0) return c;
  return comparePrerelease(pa->prerelease, pb->prerelease);
}

bool isValidVersion(std::string_view version) {
  return parse("v" + std::string(version)).has_value();
}

bool isNewerVersion(std::string_view candidate, std::string_view running) {
  if (running.empty()) return true;
  // Both temporary strings live until the whole expression ends, so the parsed views stay valid
  // during the comparison.
  return compareVersions("v" + std::string(candidate), "v" + std::string(running)) > 0;
}

}  // namespace tavrel::updater
