/*
 * Checks which addresses belong to the app, where a followed link goes, which pages may capture
 * and where a download is saved. The first two tests call onOrigin and linkAction directly over
 * tables of addresses; the last two build a policy with pagePolicy and call its capture and
 * download members. All of them use the same origin. Only the download test touches the disk, in a
 * folder of its own that it empties before and after.
 */
#include "host/page_policy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavrel {
namespace {

using shell::LinkAction;

// Written without a trailing slash, so the tables can follow it with a path, a query, a port or a
// longer host.
constexpr char origin[] = "tavrel://app";

// Only the app's own origin, exactly, counts as the app's: a longer host or a port is another.
TEST(PagePolicy, OnOrigin) {
  const std::pair<const char*, bool> cases[] = {
      {"tavrel://app", true},
      {"tavrel://app/", true},
      {"tavrel://app/meetings?id=1#top", true},
      {"tavrel://app?x", true},
      {"TAVREL://APP/x", true},
      {"blob:tavrel://app/5f1e", true},
      {"tavrel://app.example.com/", false},
      {"tavrel://app:8080/", false},
      {"tavrel://apple/", false},
      {"blob:https://example.com/5f1e", false},
      {"https://app/", false},
      {"", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(onOrigin(url, origin), expected) << url;
}

// Which address goes where, with and without a user asking for it.
TEST(PagePolicy, LinkAction) {
  const std::tuple<const char*, bool, LinkAction> cases[] = {
      {"tavrel://app/dashboard", false, LinkAction::app},
      {"tavrel://app/dashboard", true, LinkAction::app},
      {"about:blank", false, LinkAction::app},
      {"about:srcdoc", false, LinkAction::app},
      {"https://example.com/", true, LinkAction::external},
      {"HTTP://example.com/", true, LinkAction::external},
      {"mailto:someone@example.com", true, LinkAction::external},
      {"tel:+15550100", true, LinkAction::external},
      {"https://example.com/", false, LinkAction::refuse},
      {"mailto:someone@example.com", false, LinkAction::refuse},
      {"file:///etc/passwd", true, LinkAction::refuse},
      {"javascript:alert(1)", true, LinkAction::refuse},
      {"data:text/html,<b>x</b>", true, LinkAction::refuse},
      {"about:config", true, LinkAction::refuse},
      {"blob:https://example.com/5f1e", true, LinkAction::refuse},
      {"tavrel://app.example.com/", true, LinkAction::refuse},
      {"zoommtg://join", true, LinkAction::refuse},
      {"no scheme at all", true, LinkAction::refuse},
  };
  for (const auto& [url, gesture, expected] : cases)
    EXPECT_EQ(linkAction(url, gesture, origin), expected) << url << " gesture " << gesture;
}

// Capture is for pages of the app's origin only.
TEST(PagePolicy, Capture) {
  const shell::PagePolicy policy = pagePolicy(origin);
  EXPECT_TRUE(policy.capture("tavrel://app/desktop-media-check"));
  EXPECT_FALSE(policy.capture("https://example.com/"));
  EXPECT_FALSE(policy.capture("about:blank"));
}

// Downloads from the app land in the folder under a free, safe name; others are refused.
TEST(PagePolicy, Download) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "page-policy-downloads";
  // A file left by an interrupted run could occupy one of the expected names and shift its number.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Occupies the name that the second download asks for, which forces the policy on to "report
  // (1).json".
  std::ofstream(folder / "report.json") << "{}";
  const shell::PagePolicy policy = pagePolicy(origin);
  const auto download = [&](const char* url, const char* name) {
    return policy.download({url, name, folder.string()});
  };

  EXPECT_EQ(download("blob:tavrel://app/1", "notes.txt"), (folder / "notes.txt").string());
  EXPECT_EQ(download("blob:tavrel://app/2", "report.json"), (folder / "report (1).json").string());
  // Only the last part of the suggested name is kept, so the ../../ cannot lead out of the folder.
  EXPECT_EQ(download("tavrel://app/export", "../../x.md"), (folder / "x.md").string());
  EXPECT_EQ(download("https://example.com/file", "notes.txt"), std::nullopt);
  EXPECT_EQ(download("blob:https://example.com/1", "notes.txt"), std::nullopt);
  EXPECT_EQ(download("data:text/plain,hi", "notes.txt"), std::nullopt);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavrel
