// Fuzzes the release version rule.
//
// Input: up to three versions, one per line, without the "v" prefix.
//
// Checks that the comparison is an order: reflexive, antisymmetric and transitive; invalid
// versions equal each other and rank below every valid one; build metadata is ignored; the
// short forms MAJOR and MAJOR.MINOR equal their ".0" forms; and "newer" agrees with the
// comparison.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "updater/version.h"

namespace {

using tavrel::fuzz::check;
using tavrel::updater::compareVersions;
using tavrel::updater::isNewerVersion;

int sign(int value) {
  return (value > 0) - (value < 0);
}

// "v!" is never a valid version, so a version ranks above it exactly when it is valid.
bool isValid(const std::string& v) {
  return compareVersions(v, "v!") > 0;
}

void checkOne(const std::string& plain) {
  const std::string v = "v" + plain;
  check(compareVersions(v, v) == 0, "a version equals itself");
  check(compareVersions(v, "v!") >= 0 && compareVersions("v!", v) <= 0,
        "nothing ranks below an invalid version");
  check(plain.starts_with('v') || !isValid(plain), "a version without its prefix is invalid");
  if (!isValid(v)) {
    check(compareVersions(v, "vnot-a-version") == 0, "invalid versions are all equal");
    return;
  }
  const std::string core = plain.substr(0, plain.find_first_of("-+"));
  const std::size_t dots = std::count(core.begin(), core.end(), '.');
  if (plain.find('+') == std::string::npos && dots == 2) {
    check(isValid(v + "+build.7") && compareVersions(v, v + "+build.7") == 0,
          "build metadata is ignored");
  }
  if (core == plain && dots < 2) {
    check(compareVersions(v, v + (dots == 0 ? ".0.0" : ".0")) == 0,
          "a short form equals its full form");
  }
}

void checkPair(const std::string& a, const std::string& b) {
  const int ab = compareVersions("v" + a, "v" + b);
  check(sign(ab) == -sign(compareVersions("v" + b, "v" + a)), "the comparison is antisymmetric");
  check(isNewerVersion(a, b) == (b.empty() || ab > 0),
        "newer means ranking higher, or no running version");
  check(isNewerVersion(a, ""), "everything is newer than no version");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = tavrel::fuzz::asText(data, size);
  std::array<std::string, 3> v;
  for (auto& version : v) version = std::string(tavrel::fuzz::takeLine(rest));
  for (const auto& version : v) checkOne(version);
  checkPair(v[0], v[1]);
  checkPair(v[1], v[2]);
  checkPair(v[0], v[2]);
  const int ab = sign(compareVersions("v" + v[0], "v" + v[1]));
  const int bc = sign(compareVersions("v" + v[1], "v" + v[2]));
  const int ac = sign(compareVersions("v" + v[0], "v" + v[2]));
  if (ab == bc) check(ac == ab, "the comparison is transitive");
  if (ab == 0) check(ac == bc, "equal versions compare alike with a third");
  return 0;
}
