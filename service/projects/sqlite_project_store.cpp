#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <map>
#include <set>

#include "service/projects/project_store.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"

namespace tavrel::service {
namespace {

// The project's own columns, then its figures: live children and live meetings ("uploading" is a
// running meeting, "pending" one made and not yet started).
constexpr const char* projectColumns =
    "p.id, p.name, p.description, p.workspace_category, p.status, p.owner_id, "
    "p.parent_project_id, p.deadline_at, p.details, p.created_at, p.updated_at, "
    "(SELECT count(*) FROM projects c WHERE c.parent_project_id = p.id AND c.deleted_at IS NULL), "
    "(SELECT count(*) FROM recordings r WHERE r.project_id = p.id AND r.deleted_at IS NULL), "
    "EXISTS (SELECT 1 FROM recordings r WHERE r.project_id = p.id AND r.deleted_at IS NULL "
    "AND r.status = 'uploading'), "
    "EXISTS (SELECT 1 FROM recordings r WHERE r.project_id = p.id AND r.deleted_at IS NULL "
    "AND r.status = 'pending'), "
    "(SELECT max(r.created_at) FROM recordings r WHERE r.project_id = p.id "
    "AND r.deleted_at IS NULL) AS last_meeting_time";

constexpr const char* lastMeetingTime =
    "(SELECT max(r.created_at) FROM recordings r WHERE r.project_id = p.id AND r.deleted_at IS "
    "NULL)";

constexpr const char* descendantsQuery =
    "WITH RECURSIVE below(id) AS ("
    "SELECT id FROM projects WHERE parent_project_id = ?1 AND deleted_at IS NULL "
    "UNION SELECT p.id FROM projects p JOIN below b ON p.parent_project_id = b.id "
    "WHERE p.deleted_at IS NULL) SELECT id FROM below";

nlohmann::json jsonColumn(const SQLite::Column& column, nlohmann::json fallback) {
  auto parsed = nlohmann::json::parse(column.getString(), nullptr, false);
  return parsed.type() == fallback.type() ? parsed : fallback;
}

Project readProject(SQLite::Statement& row) {
  Project project;
  project.id = row.getColumn(0).getString();
  project.name = row.getColumn(1).getString();
  project.description = row.getColumn(2).getString();
  project.workspaceCategory = row.getColumn(3).getString();
  project.status = row.getColumn(4).getString();
  project.ownerId = row.getColumn(5).getString();
  project.parentProjectId = optionalColumn(row.getColumn(6));
  project.deadlineAt = optionalColumn(row.getColumn(7));
  project.details = jsonColumn(row.getColumn(8), nlohmann::json::object());
  project.createdAt = row.getColumn(9).getString();
  project.updatedAt = row.getColumn(10).getString();
  project.subprojectCount = row.getColumn(11).getInt64();
  project.meetings.meetingCount = row.getColumn(12).getInt64();
  project.meetings.hasActiveMeeting = row.getColumn(13).getInt() != 0;
  project.meetings.hasScheduledMeeting = row.getColumn(14).getInt() != 0;
  project.meetings.lastMeetingTime = optionalColumn(row.getColumn(15));
  return project;
}

std::vector<ProjectMember> readMembers(SQLite::Database& db, const std::string& projectId) {
  SQLite::Statement query(db,
                          "SELECT account_id, role, skill_tags FROM project_members "
                          "WHERE project_id = ? ORDER BY role = 'owner' DESC, added_at, rowid");
  query.bind(1, projectId);
  std::vector<ProjectMember> members;
  while (query.executeStep()) {
    members.push_back(
        {query.getColumn(0).getString(), query.getColumn(1).getString(),
         jsonColumn(query.getColumn(2), nlohmann::json::array()).get<std::vector<std::string>>()});
  }
  return members;
}

// Every member of each of `projects`, in one query.
void readMembersOf(SQLite::Database& db, std::vector<Project>& projects) {
  std::map<std::string, Project*> byId;
  nlohmann::json ids = nlohmann::json::array();
  for (auto& project : projects) {
    byId[project.id] = &project;
    ids.push_back(project.id);
  }
  SQLite::Statement query(db,
                          "SELECT project_id, account_id, role, skill_tags FROM project_members "
                          "WHERE project_id IN (SELECT value FROM json_each(?)) "
                          "ORDER BY project_id, role = 'owner' DESC, added_at, rowid");
  query.bind(1, ids.dump());
  while (query.executeStep()) {
    byId.at(query.getColumn(0).getString())
        ->members.push_back({query.getColumn(1).getString(), query.getColumn(2).getString(),
                             jsonColumn(query.getColumn(3), nlohmann::json::array())
                                 .get<std::vector<std::string>>()});
  }
}

// Fixed texts chosen by the order, never by the request.
const char* orderClause(ProjectOrder order) {
  switch (order) {
    case ProjectOrder::lastMeetingFirst:
      return "coalesce(last_meeting_time, '') DESC, p.updated_at DESC, p.rowid DESC";
    case ProjectOrder::updatedFirst:
      return "p.updated_at DESC, p.rowid DESC";
    case ProjectOrder::createdFirst:
      return "p.created_at DESC, p.rowid DESC";
    case ProjectOrder::nameAscending:
      return "p.name COLLATE NOCASE ASC, p.rowid ASC";
  }
  throw std::logic_error("unknown project order");
}

// Replaces the member rows, keeping when each remaining member joined.
void writeMembers(SQLite::Database& db, const Project& project, const std::string& now) {
  std::set<std::string> kept;
  SQLite::Statement upsert(db,
                           "INSERT INTO project_members (project_id, account_id, role, skill_tags, "
                           "added_at) VALUES (?, ?, ?, ?, ?) ON CONFLICT (project_id, account_id) "
                           "DO UPDATE SET role = excluded.role, skill_tags = excluded.skill_tags");
  for (const auto& member : project.members) {
    upsert.bind(1, project.id);
    upsert.bind(2, member.accountId);
    upsert.bind(3, member.role);
    upsert.bind(4, nlohmann::json(member.skillTags).dump());
    upsert.bind(5, now);
    upsert.exec();
    upsert.reset();
    kept.insert(member.accountId);
  }
  for (const auto& old : readMembers(db, project.id)) {
    if (kept.count(old.accountId)) continue;
    SQLite::Statement remove(db,
                             "DELETE FROM project_members WHERE project_id = ? AND account_id = ?");
    remove.bind(1, project.id);
    remove.bind(2, old.accountId);
    remove.exec();
  }
}

class SqliteProjectStore final : public ProjectStore {
 public:
  explicit SqliteProjectStore(Database& db) : database(db) {}

  void create(Project& project) override {
    project.id = newId();
    project.createdAt = project.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      SQLite::Statement insert(db,
                               "INSERT INTO projects (id, name, description, workspace_category, "
                               "status, owner_id, parent_project_id, deadline_at, details, "
                               "created_at, updated_at) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
      insert.bind(1, project.id);
      insert.bind(2, project.name);
      insert.bind(3, project.description);
      insert.bind(4, project.workspaceCategory);
      insert.bind(5, project.status);
      insert.bind(6, project.ownerId);
      bindValue(insert, 7, project.parentProjectId);
      bindValue(insert, 8, project.deadlineAt);
      insert.bind(9, project.details.dump());
      insert.bind(10, project.createdAt);
      insert.bind(11, project.updatedAt);
      insert.exec();
      writeMembers(db, project, project.createdAt);
      transaction.commit();
    });
  }

  std::optional<Project> find(const std::string& id) override {
    return database.read([&](SQLite::Database& db) -> std::optional<Project> {
      SQLite::Statement query(db, std::string("SELECT ") + projectColumns +
                                      " FROM projects p WHERE p.id = ? AND p.deleted_at IS NULL");
      query.bind(1, id);
      if (!query.executeStep()) return std::nullopt;
      Project project = readProject(query);
      project.members = readMembers(db, project.id);
      return project;
    });
  }

  std::vector<Project> list(const std::string& accountId, const ProjectFilter& filter) override {
    // The page is chosen first, so the figures are read for its projects only.
    const std::string order = orderClause(filter.order);
    return database.read([&](SQLite::Database& db) {
      SQLite::Statement query(
          db, std::string("WITH listed AS MATERIALIZED (SELECT p.rowid AS row, ") +
                  lastMeetingTime +
                  " AS last_meeting_time FROM projects p JOIN project_members m ON "
                  "m.project_id = p.id AND m.account_id = ?1 WHERE p.deleted_at IS NULL "
                  "AND (?2 IS NULL OR p.parent_project_id = ?2) "
                  "AND (?3 = 0 OR p.parent_project_id IS NULL) "
                  "AND (?4 = '' OR instr(lower(p.name || ' ' || p.description), lower(?4)) > 0) "
                  "AND (?5 = '' OR p.workspace_category = ?5) "
                  "AND (?6 = '' OR p.status = ?6) ORDER BY " +
                  order + " LIMIT ?7) SELECT " + projectColumns +
                  " FROM listed JOIN projects p ON p.rowid = listed.row ORDER BY " + order);
      query.bind(1, accountId);
      bindValue(query, 2, filter.parentId);
      query.bind(3, filter.topLevelOnly && !filter.parentId ? 1 : 0);
      query.bind(4, filter.text);
      query.bind(5, filter.category);
      query.bind(6, filter.status);
      query.bind(7, filter.limit);
      std::vector<Project> found;
      while (query.executeStep()) found.push_back(readProject(query));
      readMembersOf(db, found);
      return found;
    });
  }

  void update(Project& project) override {
    project.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      SQLite::Statement change(db,
                               "UPDATE projects SET name = ?, description = ?, "
                               "workspace_category = ?, status = ?, deadline_at = ?, details = ?, "
                               "updated_at = ? WHERE id = ?");
      change.bind(1, project.name);
      change.bind(2, project.description);
      change.bind(3, project.workspaceCategory);
      change.bind(4, project.status);
      bindValue(change, 5, project.deadlineAt);
      change.bind(6, project.details.dump());
      change.bind(7, project.updatedAt);
      change.bind(8, project.id);
      change.exec();
      writeMembers(db, project, project.updatedAt);
      transaction.commit();
    });
  }

  std::vector<Project> remove(const std::string& id) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      SQLite::Statement others(
          db, std::string("SELECT ") + projectColumns + " FROM projects p WHERE p.id IN (" +
                  descendantsQuery +
                  ") AND p.owner_id <> (SELECT owner_id FROM projects WHERE id = ?1) "
                  "ORDER BY p.name COLLATE NOCASE, p.rowid");
      others.bind(1, id);
      std::vector<Project> kept;
      while (others.executeStep()) kept.push_back(readProject(others));
      if (!kept.empty()) {
        for (auto& project : kept) project.members = readMembers(db, project.id);
        return kept;
      }
      SQLite::Statement change(db, std::string("UPDATE projects SET deleted_at = ?2 WHERE id = ?1 "
                                               "OR id IN (") +
                                       descendantsQuery + ")");
      change.bind(1, id);
      change.bind(2, nowText());
      change.exec();
      transaction.commit();
      return kept;
    });
  }

  std::vector<std::string> descendants(const std::string& id) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, descendantsQuery);
      query.bind(1, id);
      std::vector<std::string> ids;
      while (query.executeStep()) ids.push_back(query.getColumn(0).getString());
      return ids;
    });
  }

  void setParent(const std::string& id, const std::optional<std::string>& parentId) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement change(
          db, "UPDATE projects SET parent_project_id = ?, updated_at = ? WHERE id = ?");
      bindValue(change, 1, parentId);
      change.bind(2, nowText());
      change.bind(3, id);
      change.exec();
    });
  }

  bool shareAProject(const std::string& accountId, const std::string& otherId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(
          db,
          "SELECT 1 FROM project_members a JOIN project_members b "
          "ON b.project_id = a.project_id JOIN projects p ON p.id = a.project_id "
          "WHERE a.account_id = ? AND b.account_id = ? AND p.deleted_at IS NULL "
          "LIMIT 1");
      query.bind(1, accountId);
      query.bind(2, otherId);
      return query.executeStep();
    });
  }

 private:
  Database& database;
};

}  // namespace

std::unique_ptr<ProjectStore> sqliteProjectStore(Database& database) {
  return std::make_unique<SqliteProjectStore>(database);
}

}  // namespace tavrel::service
