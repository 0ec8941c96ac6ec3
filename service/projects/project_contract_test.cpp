// The project calls against the real service on loopback: lists, the dashboard, roles, members,
// moving under other projects and deletion, which never reaches another owner's project.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using User = testing::TestUser;

class ProjectContract : public testing::ServiceSuite {
 protected:
  static json create(const User& owner, const json& body) { return createProject(owner, body); }

  static std::vector<std::string> names(const json& projects) {
    std::vector<std::string> found;
    for (const auto& project : projects) found.push_back(project["name"]);
    return found;
  }

  static std::string idOf(const json& project) { return project["id"].get<std::string>(); }

  // A meeting `by` makes in the project; returns its id.
  static std::string meeting(const User& by, const json& project) {
    const auto created =
        service->call("POST", "/api/v1/recordings",
                      {{"project_id", idOf(project)}, {"name", "Tide talk"}}, by.token);
    EXPECT_EQ(created.status, 201) << created.body.dump();
    return created.body.value("id", "");
  }

  static testing::TestReply moveUnder(const User& by, const json& project, const json& parentId) {
    return service->call("PATCH", "/api/v1/projects/" + idOf(project) + "/parent",
                         {{"parent_project_id", parentId}}, by.token);
  }

  static testing::TestReply remove(const User& by, const json& project) {
    return service->call("DELETE", "/api/v1/projects/" + idOf(project), nullptr, by.token);
  }
};

// A new project belongs to its creator as owner, lists its members by name, normalises its
// category and starts as "planning"; strangers do not see it.
TEST_F(ProjectContract, CreatesAndListsForMembersOnly) {
  const User owner = user("Olive");
  const User member = user("Milo");
  const User stranger = user("Stan");
  const json project = create(owner, {{"name", "  Harbour  "},
                                      {"description", "Docks"},
                                      {"workspace_category", "Medical"},
                                      {"members", {{{"user_id", member.id}, {"role", "member"}}}}});
  EXPECT_EQ(project["name"], "Harbour");
  EXPECT_EQ(project["owner_id"], owner.id);
  EXPECT_EQ(project["status"], "planning");
  EXPECT_EQ(project["workspace_category"], "healthcare");
  EXPECT_EQ(project["current_user_role"], "owner");
  EXPECT_EQ(project["current_user_can_manage_members"], true);
  EXPECT_EQ(project["subproject_count"], 0);
  EXPECT_EQ(project["meeting_count"], 0);
  ASSERT_EQ(project["members"].size(), 2u);
  EXPECT_EQ(project["members"][0]["user_id"], owner.id);
  EXPECT_EQ(project["members"][0]["role"], "owner");
  EXPECT_EQ(project["members"][1]["name"], "Milo");
  EXPECT_EQ(project["members"][1]["role"], "member");

  const auto seen = service->call("GET", "/api/v1/projects/" + project["id"].get<std::string>(),
                                  nullptr, member.token);
  EXPECT_EQ(seen.body["current_user_role"], "member");
  EXPECT_EQ(seen.body["current_user_can_manage_members"], false);
  EXPECT_EQ(names(service->call("GET", "/api/v1/projects", nullptr, member.token).body),
            std::vector<std::string>{"Harbour"});
  EXPECT_TRUE(service->call("GET", "/api/v1/projects", nullptr, stranger.token).body.empty());

  const struct {
    json body;
    const char* field;
  } refused[] = {
      {{{"description", "no name"}}, "name"},
      {{{"name", "X"}, {"status", "archived"}}, "status"},
      {{{"name", "X"}, {"members", {{{"user_id", "no-such-user"}}}}}, "members"},
      {{{"name", "X"}, {"members", {{{"user_id", member.id}, {"role", "owner"}}}}}, "members"},
  };
  for (const auto& c : refused) {
    const auto reply = service->call("POST", "/api/v1/projects", c.body, owner.token);
    EXPECT_EQ(reply.status, 422) << c.body.dump();
    EXPECT_EQ(reply.body["detail"][0]["loc"][1], c.field) << reply.body.dump();
  }
}

// Who may do what: members read, owners and admins change, only the owner deletes, and a
// stranger cannot tell the project exists.
TEST_F(ProjectContract, RolesDecideEveryCall) {
  const User owner = user("Rhea");
  const User admin = user("Ada");
  const User member = user("Mei");
  const User stranger = user("Sid");
  const json project = create(owner, {{"name", "Roles"},
                                      {"members",
                                       {{{"user_id", admin.id}, {"role", "admin"}},
                                        {{"user_id", member.id}, {"role", "member"}}}}});
  const std::string base = "/api/v1/projects/" + project["id"].get<std::string>();
  const json members = project["members"];
  const struct {
    const User& who;
    const char* method;
    std::string path;
    json body;
    int status;
  } cases[] = {
      {member, "GET", base, nullptr, 200},
      {stranger, "GET", base, nullptr, 404},
      {admin, "PATCH", base, {{"description", "by admin"}}, 200},
      {member, "PATCH", base, {{"description", "by member"}}, 403},
      {stranger, "PATCH", base, {{"description", "by stranger"}}, 404},
      {admin, "PATCH", base, {{"members", members}}, 200},
      {member, "PATCH", base, {{"members", members}}, 403},
      {stranger, "PATCH", base, {{"members", members}}, 404},
      {admin, "GET", base + "/parent-options", nullptr, 403},
      {member, "GET", base + "/parent-options", nullptr, 403},
      {stranger, "GET", base + "/parent-options", nullptr, 404},
      {admin, "PATCH", base + "/parent", {{"parent_project_id", nullptr}}, 403},
      {member, "PATCH", base + "/parent", {{"parent_project_id", nullptr}}, 403},
      {stranger, "PATCH", base + "/parent", {{"parent_project_id", nullptr}}, 404},
      {member, "GET", base + "/history", nullptr, 200},
      {stranger, "GET", base + "/history", nullptr, 404},
      {stranger, "GET", "/api/v1/users/search?q=a&project_id=" + project["id"].get<std::string>(),
       nullptr, 404},
      {member, "DELETE", base, nullptr, 403},
      {admin, "DELETE", base, nullptr, 403},
      {stranger, "DELETE", base, nullptr, 404},
      {owner, "DELETE", base, nullptr, 204},
      {owner, "GET", base, nullptr, 404},
  };
  for (const auto& c : cases) {
    const auto reply = service->call(c.method, c.path, c.body, c.who.token);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path << " " << reply.body.dump();
    if (c.status == 404) {
      EXPECT_EQ(reply.body["detail"], "project_not_found");
    }
    if (c.status == 403) {
      EXPECT_TRUE(reply.body["detail"].is_string());
    }
  }
}

// The members list replaces the members; skill tags are trimmed and deduplicated in any case;
// the owner stays owner; a removed member loses access.
TEST_F(ProjectContract, MemberListReplacesMembers) {
  const User owner = user("Opal");
  const User kept = user("Kit");
  const User dropped = user("Dot");
  const json project = create(owner, {{"name", "Team"},
                                      {"members",
                                       {{{"user_id", kept.id}, {"role", "member"}},
                                        {{"user_id", dropped.id}, {"role", "member"}}}}});
  const std::string path = "/api/v1/projects/" + project["id"].get<std::string>();
  const json ownerEntry = {{"user_id", owner.id}, {"role", "owner"}};

  const auto changed = service->call(
      "PATCH", path,
      {{"members",
        {ownerEntry,
         {{"user_id", kept.id}, {"role", "admin"}, {"skill_tags", {" UX ", "ux", " ", "Data"}}}}}},
      owner.token);
  ASSERT_EQ(changed.status, 200) << changed.body.dump();
  ASSERT_EQ(changed.body["members"].size(), 2u);
  EXPECT_EQ(changed.body["members"][1]["role"], "admin");
  EXPECT_EQ(changed.body["members"][1]["skill_tags"], json({"UX", "Data"}));
  EXPECT_EQ(service->call("GET", path, nullptr, dropped.token).status, 404);

  const json keptEntry = {{"user_id", kept.id}, {"role", "member"}};
  const json refused[] = {
      json::array({keptEntry}),
      json::array({{{"user_id", owner.id}, {"role", "admin"}}, keptEntry}),
      json::array({ownerEntry, {{"user_id", kept.id}, {"role", "owner"}}}),
      json::array({ownerEntry, keptEntry, keptEntry}),
      json::array({ownerEntry, {{"user_id", "missing"}}}),
  };
  for (const auto& members : refused) {
    EXPECT_EQ(service->call("PATCH", path, {{"members", members}}, owner.token).status, 422)
        << members.dump();
  }
  const auto after = service->call("GET", path, nullptr, owner.token);
  EXPECT_EQ(after.body["members"][0]["role"], "owner");
  EXPECT_EQ(after.body["members"][1]["role"], "admin");
}

// A project moves under another with everything below it; moving under itself or below itself
// is refused; parent options are the top-level projects the caller manages.
TEST_F(ProjectContract, MovesUnderParentsWithoutCycles) {
  const User owner = user("Pia");
  const User other = user("Oto");
  const auto id = [](const json& project) { return project["id"].get<std::string>(); };
  const json top = create(owner, {{"name", "Top"}});
  const json mid = create(owner, {{"name", "Mid"}});
  const json leaf = create(owner, {{"name", "Leaf"}, {"parent_project_id", id(mid)}});
  const json foreign = create(other, {{"name", "Foreign"}});
  EXPECT_EQ(leaf["parent_project_id"], id(mid));
  EXPECT_EQ(service
                ->call("POST", "/api/v1/projects",
                       {{"name", "Sneaky"}, {"parent_project_id", id(foreign)}}, owner.token)
                .status,
            404);

  const auto options =
      service->call("GET", "/api/v1/projects/" + id(mid) + "/parent-options", nullptr, owner.token);
  EXPECT_EQ(names(options.body["projects"]), std::vector<std::string>{"Top"});
  EXPECT_EQ(options.body["subproject_count"], 1);

  const auto moved = service->call("PATCH", "/api/v1/projects/" + id(mid) + "/parent",
                                   {{"parent_project_id", id(top)}}, owner.token);
  ASSERT_EQ(moved.status, 200) << moved.body.dump();
  EXPECT_EQ(moved.body["project"]["parent_project_id"], id(top));
  EXPECT_EQ(moved.body["moved_project_ids"], json({id(mid), id(leaf)}));
  EXPECT_EQ(
      names(service
                ->call("GET", "/api/v1/projects?parent_project_id=" + id(top), nullptr, owner.token)
                .body),
      std::vector<std::string>{"Mid"});
  EXPECT_EQ(names(service->call("GET", "/api/v1/projects", nullptr, owner.token).body),
            std::vector<std::string>{"Top"});

  const struct {
    std::string project;
    json parent;
    int status;
  } cases[] = {
      {id(top), id(top), 422},
      {id(top), id(leaf), 422},
      {id(top), id(foreign), 404},
      {id(mid), nullptr, 200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(service
                  ->call("PATCH", "/api/v1/projects/" + c.project + "/parent",
                         {{"parent_project_id", c.parent}}, owner.token)
                  .status,
              c.status)
        << c.parent.dump();
  }
  const auto promoted = service->call("GET", "/api/v1/projects/" + id(mid), nullptr, owner.token);
  EXPECT_TRUE(promoted.body["parent_project_id"].is_null());
}

// The dashboard filters by text, category and status, sorts by the newest meeting or name, and
// stops at the limit; the meeting figures come from the project's live meetings.
TEST_F(ProjectContract, DashboardFiltersSortsAndLimits) {
  const User owner = user("Dash");
  const json alpha = create(owner, {{"name", "Alpha"}, {"workspace_category", "software"}});
  const json beta =
      create(owner, {{"name", "beta"}, {"workspace_category", "game"}, {"status", "completed"}});
  const json gamma = create(
      owner,
      {{"name", "Gamma"}, {"description", "Shipping LANES"}, {"workspace_category", "design"}});
  create(owner, {{"name", "Delta"}, {"workspace_category", "game"}});
  {
    SQLite::Database db(service->dataFolder() / "tavrel.db", SQLite::OPEN_READWRITE);
    db.setBusyTimeout(5000);
    const struct {
      const json& project;
      const char* status;
      const char* createdAt;
      bool deleted;
    } meetings[] = {
        {beta, "done", "2026-01-01T10:00:00Z", false},
        {alpha, "done", "2026-02-01T10:00:00Z", false},
        {alpha, "uploading", "2026-01-15T10:00:00Z", false},
        {gamma, "done", "2026-03-01T10:00:00Z", true},
    };
    int number = 0;
    for (const auto& m : meetings) {
      SQLite::Statement insert(db,
                               "INSERT INTO recordings (id, project_id, owner_id, name, status, "
                               "created_at, updated_at, deleted_at) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6, ?7)");
      insert.bind(1, "meeting-" + std::to_string(++number));
      insert.bind(2, m.project["id"].get<std::string>());
      insert.bind(3, owner.id);
      insert.bind(4, "Meeting");
      insert.bind(5, m.status);
      insert.bind(6, m.createdAt);
      if (m.deleted) {
        insert.bind(7, m.createdAt);
      } else {
        insert.bind(7);
      }
      insert.exec();
    }
  }
  const auto dashboard = [&](const std::string& query) {
    return service->call("GET", "/api/v1/projects/dashboard" + query, nullptr, owner.token);
  };
  const struct {
    std::string query;
    std::vector<std::string> names;
  } cases[] = {
      {"?sort=name_asc", {"Alpha", "beta", "Delta", "Gamma"}},
      {"?sort=name_asc&limit=2", {"Alpha", "beta"}},
      {"?sort=name_asc&category=game", {"beta", "Delta"}},
      {"?category=Development", {"Alpha"}},
      {"?status=completed", {"beta"}},
      {"?q=lanes", {"Gamma"}},
      {"?q=ALP", {"Alpha"}},
      // Without meetings, the most recently updated first.
      {"", {"Alpha", "beta", "Delta", "Gamma"}},
  };
  for (const auto& c : cases) {
    const auto reply = dashboard(c.query);
    ASSERT_EQ(reply.status, 200) << c.query << " " << reply.body.dump();
    EXPECT_EQ(names(reply.body), c.names) << c.query;
  }
  const json first = dashboard("?q=alpha").body[0];
  EXPECT_EQ(first["meeting_count"], 2);
  EXPECT_EQ(first["has_active_meeting"], true);
  EXPECT_EQ(first["last_meeting_time"], "2026-02-01T10:00:00Z");
  const json deletedMeeting = dashboard("?q=gamma").body[0];
  EXPECT_EQ(deletedMeeting["meeting_count"], 0);
  EXPECT_TRUE(deletedMeeting["last_meeting_time"].is_null());
  EXPECT_EQ(dashboard("?sort=sideways").status, 422);
  EXPECT_EQ(dashboard("?limit=0&sort=name_asc").body.size(), 1u);
}

// Deleting a project takes its sub-projects with it and tells the other members.
TEST_F(ProjectContract, DeletionTakesSubprojectsAndTellsMembers) {
  const User owner = user("Del");
  const User member = user("Mem");
  const json parent = create(owner, {{"name", "Doomed"}, {"members", {{{"user_id", member.id}}}}});
  const json child = create(owner, {{"name", "Doomed child"},
                                    {"parent_project_id", parent["id"]},
                                    {"members", {{{"user_id", member.id}}}}});
  EXPECT_EQ(service
                ->call("DELETE", "/api/v1/projects/" + parent["id"].get<std::string>(), nullptr,
                       owner.token)
                .status,
            204);
  EXPECT_EQ(
      service
          ->call("GET", "/api/v1/projects/" + child["id"].get<std::string>(), nullptr, member.token)
          .status,
      404);
  const auto notes = service->call("GET", "/api/v1/notifications", nullptr, member.token);
  ASSERT_FALSE(notes.body["items"].empty());
  EXPECT_EQ(notes.body["items"][0]["type"], "project_deleted");
  EXPECT_EQ(notes.body["items"][0]["data"]["project_name"], "Doomed");
  EXPECT_TRUE(
      service->call("GET", "/api/v1/projects/dashboard", nullptr, member.token).body.empty());
}

// An admin of someone else's project cannot carry it into a tree of their own and delete that
// tree: only a project's owner moves it, and the admin's own delete leaves it and its meetings be.
TEST_F(ProjectContract, AnAdminCannotMoveAnotherOwnersProject) {
  const User ana = user("Ana");
  const User cai = user("Cai");
  const json adminCai = {{{"user_id", cai.id}, {"role", "admin"}}};
  const json harbour = create(ana, {{"name", "Harbour"}, {"members", adminCai}});
  const json dock =
      create(ana, {{"name", "Dock"}, {"parent_project_id", idOf(harbour)}, {"members", adminCai}});
  const json caisOwn = create(cai, {{"name", "Cai's own"}});
  const std::string harbourMeeting = meeting(ana, harbour);

  const struct {
    const json& project;
    json parent;
  } moves[] = {
      {harbour, idOf(caisOwn)},
      {dock, idOf(caisOwn)},
      {dock, nullptr},
  };
  for (const auto& m : moves) {
    const auto reply = moveUnder(cai, m.project, m.parent);
    EXPECT_EQ(reply.status, 403) << m.project["name"] << " " << reply.body.dump();
  }
  EXPECT_EQ(remove(cai, caisOwn).status, 204);

  const auto harbourNow = get(ana, "/api/v1/projects/" + idOf(harbour));
  ASSERT_EQ(harbourNow.status, 200) << harbourNow.body.dump();
  EXPECT_TRUE(harbourNow.body["parent_project_id"].is_null());
  EXPECT_EQ(harbourNow.body["meeting_count"], 1);
  EXPECT_EQ(get(ana, "/api/v1/projects/" + idOf(dock)).body["parent_project_id"], idOf(harbour));
  EXPECT_EQ(get(ana, "/api/v1/recordings/" + harbourMeeting).status, 200);

  // The owner's own moves still work; what the body names is checked.
  const struct {
    json parent;
    int status;
  } ownerMoves[] = {
      {nullptr, 200},        {5, 422},
      {json::object(), 422}, {json::array({idOf(harbour)}), 422},
      {idOf(caisOwn), 404},  {std::string(100000, 'f'), 404},
      {idOf(harbour), 200},
  };
  for (const auto& m : ownerMoves) {
    const auto reply = moveUnder(ana, dock, m.parent);
    EXPECT_EQ(reply.status, m.status) << m.parent.dump().substr(0, 80) << " " << reply.body.dump();
  }
  EXPECT_EQ(get(ana, "/api/v1/health").status, 200);
}

// Deleting a project takes only its owner's projects: a tree that holds another owner's project,
// however deep, is refused whole with that project named, until its owner moves it out.
TEST_F(ProjectContract, DeletingATreeNeverTakesAnotherOwnersProject) {
  const User ana = user("Ani");
  const User cai = user("Cyd");
  const json adminCai = {{{"user_id", cai.id}, {"role", "admin"}}};
  const json adminAna = {{{"user_id", ana.id}, {"role", "admin"}}};
  // Ana's tree, with Cai's project made under her sub-project while he was its admin.
  const json harbour = create(ana, {{"name", "Quay"}, {"members", adminCai}});
  const json dock =
      create(ana, {{"name", "Berth"}, {"parent_project_id", idOf(harbour)}, {"members", adminCai}});
  const json crane = create(cai, {{"name", "Crane"}, {"parent_project_id", idOf(dock)}});
  const std::string craneMeeting = meeting(cai, crane);
  // Cai's tree, into which Ana, his admin, moved a project of hers.
  const json yard = create(cai, {{"name", "Yard"}, {"members", adminAna}});
  const json pier = create(ana, {{"name", "Jetty"}});
  ASSERT_EQ(moveUnder(ana, pier, idOf(yard)).status, 200);

  const struct {
    const User& by;
    const json& project;
    const json& othersProject;
    const User& othersOwner;
  } refused[] = {
      {ana, harbour, crane, cai},
      {ana, dock, crane, cai},
      {cai, yard, pier, ana},
  };
  for (const auto& r : refused) {
    auto reply = remove(r.by, r.project);
    ASSERT_EQ(reply.status, 409) << r.project["name"] << " " << reply.body.dump();
    EXPECT_EQ(reply.body["detail"]["code"], "subprojects_owned_by_others");
    EXPECT_EQ(reply.body["detail"]["projects"], json::array({{{"id", idOf(r.othersProject)},
                                                              {"name", r.othersProject["name"]},
                                                              {"owner_id", r.othersOwner.id}}}));
  }
  for (const auto& [owner, project] :
       {std::pair{&ana, &harbour}, std::pair{&ana, &dock}, std::pair{&cai, &crane},
        std::pair{&cai, &yard}, std::pair{&ana, &pier}}) {
    EXPECT_EQ(get(*owner, "/api/v1/projects/" + idOf(*project)).status, 200) << (*project)["name"];
  }
  EXPECT_EQ(get(cai, "/api/v1/recordings/" + craneMeeting).status, 200);

  // Moved out by their owners, the other projects stay when the trees go.
  ASSERT_EQ(moveUnder(cai, crane, nullptr).status, 200);
  ASSERT_EQ(moveUnder(ana, pier, nullptr).status, 200);
  EXPECT_EQ(remove(ana, harbour).status, 204);
  EXPECT_EQ(remove(cai, yard).status, 204);
  EXPECT_EQ(get(ana, "/api/v1/projects/" + idOf(dock)).status, 404);
  EXPECT_EQ(get(cai, "/api/v1/projects/" + idOf(crane)).status, 200);
  EXPECT_EQ(get(ana, "/api/v1/projects/" + idOf(pier)).status, 200);
  EXPECT_EQ(get(cai, "/api/v1/recordings/" + craneMeeting).status, 200);
}

}  // namespace
}  // namespace tavrel::service
