// The updater settings the app is built with, as a default build makes them.

#include <gtest/gtest.h>

#include "host/updater_setup.h"
#include "updater/testing/temp_folder.h"

namespace tavrel {
namespace {

// Proves the build trusts no key of the tests, whose private half is in the repository, and
// looks releases up at the documented path over HTTPS.
TEST(UpdaterBuildSettings, TrustNoTestKeyAndUseTheReleasePath) {
  const UpdaterSettings settings = buildUpdaterSettings();
  const std::string testKey = updater::testing::readFile(TEST_PUBLIC_KEY);
  ASSERT_FALSE(testKey.empty());
  EXPECT_NE(settings.publicKey, testKey);
  EXPECT_TRUE(settings.manifestURL.starts_with("https://")) << settings.manifestURL;
  EXPECT_TRUE(settings.manifestURL.ends_with("/Tavrel/desktop/stable.json"))
      << settings.manifestURL;
}

}  // namespace
}  // namespace tavrel
