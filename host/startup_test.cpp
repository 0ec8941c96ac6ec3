#include "host/startup.h"

#include <gtest/gtest.h>

#include "host/build_settings.h"
#include "host/router.h"
#include "host/testing/http_test_support.h"

namespace tavrel {
namespace {

// The start page follows the flags, the annotation check winning over the media check, and
// only the normal mode is single-instance with the hidden-inset title bar.
TEST(Startup, ModesFromFlags) {
  struct Case {
    Flags flags;
    const char* url;
    bool normal;
  };
  const Case cases[] = {
      {{}, "/", true},
      {{.inspect = true, .annotationNoProtect = true}, "/", true},
      {{.mediaCheck = true}, "/desktop-media-check", false},
      {{.annotationCheck = true}, "/desktop-annotation/check.html", false},
      {{.mediaCheck = true, .annotationCheck = true}, "/desktop-annotation/check.html", false},
  };
  for (const auto& c : cases) {
    const std::string url = startURL(c.flags);
    EXPECT_EQ(url, c.url);
    const auto window = mainWindowSettings(url, c.flags.inspect);
    EXPECT_EQ(window.url, c.url);
    EXPECT_EQ(window.openInspector, c.flags.inspect) << c.url;
    EXPECT_EQ(window.titleBar, c.normal ? shell::TitleBar::hiddenInset : shell::TitleBar::standard)
        << c.url;
    const auto app = appSettings(url, notFoundHandler(), [](const shell::SecondLaunch&) {});
    EXPECT_EQ(app.singleInstance.has_value(), c.normal) << c.url;
  }
}

// The main window and application settings carry the fixed values of the product.
TEST(Startup, FixedSettings) {
  const auto window = mainWindowSettings("/", false);
  EXPECT_EQ(window.title, "Tavrel");
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 800);
  EXPECT_EQ(window.minWidth, 900);
  EXPECT_EQ(window.minHeight, 600);
  EXPECT_TRUE(window.startMaximised);
  EXPECT_TRUE(window.fullScreenNone);
  EXPECT_FALSE(window.frameless);
  EXPECT_FALSE(window.position);

  int launches = 0;
  const auto app =
      appSettings("/", notFoundHandler(), [&](const shell::SecondLaunch&) { ++launches; });
  EXPECT_EQ(app.name, "Tavrel");
  EXPECT_EQ(app.description, "Tavrel Desktop");
  EXPECT_TRUE(app.terminateAfterLastWindowClosed);
  EXPECT_EQ(app.scheme, build::appScheme);
  ASSERT_TRUE(app.singleInstance);
  EXPECT_EQ(app.singleInstance->id, build::singleInstanceId);
  app.singleInstance->onSecondLaunch({});
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(testing::get(app.requestHandler, "/").status(), 404);
  // The pages' policy is about the app's own origin under its scheme.
  const std::string origin = std::string(build::appScheme) + "://app";
  EXPECT_EQ(app.pages.link(origin + "/meetings", false), shell::LinkAction::app);
  EXPECT_EQ(app.pages.link("https://example.com/", true), shell::LinkAction::external);
  EXPECT_TRUE(app.pages.capture(origin + "/desktop-media-check"));
  EXPECT_FALSE(app.pages.capture("https://example.com/"));
}

// Re-rooting a packed tree fails with the tree's own message when the folder is missing.
TEST(Startup, TakeSubTree) {
  const FileTree packed = FileTree::fromFiles({{"annotation/toolbox.html", "t"}});
  EXPECT_EQ(takeSubTree(packed, "annotation").file("toolbox.html"), "t");
  try {
    takeSubTree(packed, "frontend");
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const StartupError& error) {
    EXPECT_STREQ(error.what(), "sub-tree \"frontend\": no such folder");
  }
}

}  // namespace
}  // namespace tavrel
