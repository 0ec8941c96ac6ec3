#include "updater/version.h"

#include <gtest/gtest.h>

namespace tavrel::updater {
namespace {

struct NewerCase {
  const char* candidate;
  const char* running;
  bool newer;
};

// Proves the version rule: semantic precedence with short forms, invalid never newer.
TEST(VersionRule, DecidesWhichManifestVersionIsNewer) {
  const NewerCase cases[] = {
      {"1.0.10", "1.0.9", true},          // numeric, not lexical
      {"1.0.9", "1.0.9", false},          // equal
      {"1.1.0-beta.1", "1.0.9", true},    // pre-release of a higher version
      {"1.0.9-rc.1", "1.0.9", false},     // pre-release ranks below its release
      {"v1.2.0", "1.0.9", false},         // a "v" prefix makes it invalid
      {"1.0.9+build.7", "1.0.9", false},  // build metadata ignored
      {"2", "1.9.9", true},               // short form MAJOR
      {"1.1", "1.0.9", true},             // short form MAJOR.MINOR
      {"1.0", "1.0.0", false},            // short form equals its long form
      {"01.0.0", "0.0.1", false},         // leading zero: invalid
      {"1.0.0-", "0.0.1", false},         // empty pre-release identifier: invalid
      {"1.0.0-01", "0.0.1", false},       // numeric identifier with a leading zero
      {"garbage", "1.0.9", false},
      {"1.0.0", "", true},               // no running version: always newer
      {"0.0.1", "not-a-version", true},  // valid above invalid
      {"1.2-beta", "1.0.0", false},      // short forms take no pre-release
      {"100000000000000000000.0.0", "99999999999999999999.0.0", true},  // big numbers
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isNewerVersion(c.candidate, c.running), c.newer)
        << c.candidate << " vs " << c.running;
  }
}

// Proves which versions the rule can order at all; a release with any other is never newer.
TEST(VersionRule, TellsWhichVersionsItCanOrder) {
  for (const char* valid : {"1.1.0", "1", "1.2", "1.0.0-rc.1", "1.0.0+build.7", "0.0.0"}) {
    EXPECT_TRUE(isValidVersion(valid)) << valid;
  }
  for (const char* invalid : {"v1.1.0", "", "1.1.0.0", "01.1.0", "1.1-beta", "1.1.0-", "latest"}) {
    EXPECT_FALSE(isValidVersion(invalid)) << invalid;
  }
}

// Proves pre-release precedence follows the standard's example order.
TEST(VersionRule, OrdersPreReleasesAsTheStandardDoes) {
  const char* ordered[] = {"v1.0.0-alpha",  "v1.0.0-alpha.1", "v1.0.0-alpha.beta", "v1.0.0-beta",
                           "v1.0.0-beta.2", "v1.0.0-beta.11", "v1.0.0-rc.1",       "v1.0.0"};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(compareVersions(ordered[i], ordered[i + 1]), 0) << ordered[i];
    EXPECT_GT(compareVersions(ordered[i + 1], ordered[i]), 0) << ordered[i];
  }
}

}  // namespace
}  // namespace tavrel::updater
