// Notifications, activity history, user look-ups and summary templates against the real service
// on loopback.

#include <gtest/gtest.h>


#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using User = testing::TestUser;

class ActivityContract : public testing::ServiceSuite {
 protected:
  static json create(const User& owner, const std::string& name,
                     const std::vector<User>& members = {}) {
    json list = json::array();
    for (const auto& member : members) list.push_back({{"user_id", member.id}, {"role", "member"}});
    return createProject(owner, {{"name", name}, {"members", list}});
  }
};

// Being added to a project notifies the added user with a link to it; marking read works by id,
// ignores other users' ids, and marks everything when no ids are sent.
TEST_F(ActivityContract, AddedMembersAreNotifiedAndMarkRead) {
  const User owner = user("Nora");
  const User first = user("Finn");
  const User second = user("Sage");
  const json project = create(owner, "Bells", {first, second});
  create(owner, "Whistles", {first});

  const auto list = get(first, "/api/v1/notifications?limit=20");
  ASSERT_EQ(list.status, 200);
  EXPECT_EQ(list.body["unread_count"], 2);
  ASSERT_EQ(list.body["items"].size(), 2u);
  const json latest = list.body["items"][0];
  EXPECT_EQ(latest["type"], "project_member_added_self");
  EXPECT_EQ(latest["project_name"], "Whistles");
  EXPECT_EQ(latest["data"]["project_name"], "Whistles");
  EXPECT_EQ(latest["data"]["members"][0]["name"], "Finn");
  EXPECT_EQ(latest["actor_name"], "Nora");
  EXPECT_EQ(latest["read"], false);
  EXPECT_TRUE(latest["created_at"].is_string());
  EXPECT_EQ(list.body["items"][1]["project_id"], project["id"]);
  EXPECT_TRUE(get(owner, "/api/v1/notifications").body["items"].empty());

  const std::string secondsId = get(second, "/api/v1/notifications").body["items"][0]["id"];
  const auto one = service->call("PATCH", "/api/v1/notifications/read",
                                 {{"notification_ids", {latest["id"], secondsId}}}, first.token);
  ASSERT_EQ(one.status, 200);
  EXPECT_EQ(one.body["unread_count"], 1);
  EXPECT_EQ(one.body["items"][0]["read"], true);
  EXPECT_EQ(one.body["items"][1]["read"], false);
  EXPECT_EQ(get(second, "/api/v1/notifications/unread-count").body["unread_count"], 1);

  const auto all =
      service->call("PATCH", "/api/v1/notifications/read", json::object(), first.token);
  EXPECT_EQ(all.body["unread_count"], 0);
  EXPECT_EQ(get(first, "/api/v1/notifications/unread-count").body["unread_count"], 0);
  EXPECT_EQ(
      service
          ->call("PATCH", "/api/v1/notifications/read", {{"notification_ids", "all"}}, first.token)
          .status,
      422);
}

// The own history pages through what the caller did, newest first, and searches it; a
// project's history shows every member's changes to it.
TEST_F(ActivityContract, HistoryPagesAndSearches) {
  const User owner = user("Hugo");
  const User member = user("Hana");
  for (int i = 1; i <= 22; ++i) create(owner, "Log " + std::to_string(i));
  const json project = create(owner, "Kept", {member});
  const std::string path = "/api/v1/projects/" + project["id"].get<std::string>();
  ASSERT_EQ(service->call("PATCH", path, {{"name", "Renamed"}}, owner.token).status, 200);

  // 22 + 1 creations, one member added, one rename.
  const struct {
    std::string query;
    long long total;
    std::size_t items;
  } pages[] = {
      {"", 25, 20},          {"?page=2", 25, 5},
      {"?page=3", 25, 0},    {"?page_size=5&page=5", 25, 5},
      {"?q=log%2017", 1, 1}, {"?q=RENAMED", 1, 1},
  };
  for (const auto& p : pages) {
    const auto reply = get(owner, "/api/v1/history" + p.query);
    ASSERT_EQ(reply.status, 200) << p.query;
    EXPECT_EQ(reply.body["total"], p.total) << p.query;
    EXPECT_EQ(reply.body["items"].size(), p.items) << p.query;
  }
  const json newest = get(owner, "/api/v1/history").body["items"][0];
  EXPECT_EQ(newest["type"], "project_settings_updated");
  EXPECT_EQ(newest["data"]["old_name"], "Kept");
  EXPECT_EQ(newest["project_name"], "Renamed");
  EXPECT_EQ(newest["actor_name"], "Hugo");
  EXPECT_EQ(get(member, "/api/v1/history").body["total"], 0);

  const auto log = get(member, path + "/history?page_size=2");
  ASSERT_EQ(log.status, 200);
  EXPECT_EQ(log.body["total"], 3);
  EXPECT_EQ(log.body["page"], 1);
  const json items = get(member, path + "/history").body["items"];
  std::vector<std::string> types;
  for (const auto& item : items) types.push_back(item["type"]);
  EXPECT_EQ(types, (std::vector<std::string>{"project_settings_updated", "project_member_added",
                                             "project_created"}));
}

// User search finds enabled, live accounts; a project id limits it to that project's members'
// callers; resolve marks deleted accounts and leaves unknown ids out; a profile is visible only
// to the user and those who share a project.
TEST_F(ActivityContract, UsersSearchResolveAndProfile) {
  const User caller = user("Quill Caller");
  const User partner = user("Quill Partner");
  const User loner = user("Quill Loner");
  const User gone = user("Quill Gone");
  ASSERT_EQ(
      service
          ->call("DELETE", "/api/v1/auth/me", {{"password", "password-of-Quill Gone"}}, gone.token)
          .status,
      200);
  const json project = create(caller, "Quills", {partner});

  std::vector<std::string> found;
  for (const auto& u : get(caller, "/api/v1/users/search?q=QUILL").body) {
    found.push_back(u["name"]);
    EXPECT_TRUE(u.contains("avatar_url"));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"Quill Caller", "Quill Loner", "Quill Partner"}));
  EXPECT_EQ(
      get(caller, "/api/v1/users/search?q=quill&project_id=" + project["id"].get<std::string>())
          .status,
      200);
  EXPECT_EQ(
      get(loner, "/api/v1/users/search?q=quill&project_id=" + project["id"].get<std::string>())
          .status,
      404);

  const auto resolved = service->call("POST", "/api/v1/users/resolve",
                                      {{"ids", {partner.id, "unknown-id", gone.id}}}, loner.token);
  ASSERT_EQ(resolved.status, 200);
  ASSERT_EQ(resolved.body.size(), 2u);
  EXPECT_EQ(resolved.body[0]["name"], "Quill Partner");
  EXPECT_EQ(resolved.body[0]["is_deleted"], false);
  EXPECT_EQ(resolved.body[1]["id"], gone.id);
  EXPECT_EQ(resolved.body[1]["is_deleted"], true);
  EXPECT_EQ(service
                ->call("POST", "/api/v1/users/resolve",
                       {{"ids", json(std::vector<std::string>(201, "x"))}}, loner.token)
                .status,
            422);

  const struct {
    const User& viewer;
    const User& subject;
    int status;
  } profiles[] = {
      {caller, partner, 200}, {partner, caller, 200}, {loner, loner, 200},
      {loner, caller, 404},   {caller, gone, 404},
  };
  for (const auto& p : profiles) {
    const auto reply = get(p.viewer, "/api/v1/users/" + p.subject.id + "/profile");
    EXPECT_EQ(reply.status, p.status) << p.viewer.id << " -> " << p.subject.id;
    if (p.status == 200) {
      EXPECT_EQ(reply.body["id"], p.subject.id);
      EXPECT_TRUE(reply.body["created_at"].is_string());
    }
  }
}

// The built-in summary templates are listed with their fixed ids.
TEST_F(ActivityContract, ListsBuiltInSummaryTemplates) {
  const User reader = user("Tess");
  const auto reply = get(reader, "/api/v1/summary-templates");
  ASSERT_EQ(reply.status, 200);
  std::vector<std::string> ids;
  for (const auto& t : reply.body["templates"]) {
    ids.push_back(t["id"]);
    EXPECT_EQ(t["scope"], "builtin");
    EXPECT_FALSE(t["prompt"].get<std::string>().empty());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"concise", "standard", "detailed"}));
}

}  // namespace
}  // namespace tavrel::service
