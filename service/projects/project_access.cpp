#include "service/projects/project_access.h"

#include <SQLiteCpp/Statement.h>

#include "service/api/call.h"
#include "service/storage/database.h"

namespace tavrel::service {

std::optional<std::string> projectRole(Database& database, const std::string& projectId,
                                       const std::string& accountId) {
  return database.read([&](SQLite::Database& db) -> std::optional<std::string> {
    SQLite::Statement query(db,
                            "SELECT CASE WHEN p.owner_id = ?2 THEN 'owner' ELSE m.role END "
                            "FROM projects p LEFT JOIN project_members m "
                            "ON m.project_id = p.id AND m.account_id = ?2 "
                            "WHERE p.id = ?1 AND p.deleted_at IS NULL "
                            "AND (p.owner_id = ?2 OR m.account_id IS NOT NULL)");
    query.bind(1, projectId);
    query.bind(2, accountId);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
  });
}

std::string requireProjectRole(Database& database, const std::string& projectId,
                               const std::string& accountId) {
  auto role = projectRole(database, projectId, accountId);
  if (!role) throw ApiError(404, "project_not_found");
  return *role;
}

bool canEditProject(const std::string& role) {
  return role == "owner" || role == "admin";
}

bool projectIsLive(Database& database, const std::string& projectId) {
  return database.run([&](SQLite::Database& db) {
    // UNION drops repeated rows, so even a cycle in the parent links ends the walk.
    SQLite::Statement query(db,
                            "WITH RECURSIVE above(id, parent, deleted_at) AS ("
                            "SELECT id, parent_project_id, deleted_at FROM projects WHERE id = ?1 "
                            "UNION SELECT p.id, p.parent_project_id, p.deleted_at FROM projects p "
                            "JOIN above a ON p.id = a.parent) "
                            "SELECT count(*) > 0 AND count(deleted_at) = 0 FROM above");
    query.bind(1, projectId);
    return query.executeStep() && query.getColumn(0).getInt() != 0;
  });
}

void requireMayMoveProject(const std::string& role) {
  if (role != "owner") throw ApiError(403, "Only the project owner can move the project.");
}

void deleteProjectTree(ProjectStore& projects, const Project& project, const std::string& role) {
  if (role != "owner") throw ApiError(403, "Only the project owner can delete the project.");
  const auto othersProjects = projects.remove(project.id);
  if (othersProjects.empty()) return;
  json listed = json::array();
  for (const auto& kept : othersProjects) {
    listed.push_back({{"id", kept.id}, {"name", kept.name}, {"owner_id", kept.ownerId}});
  }
  throw ApiError(409, {{"code", "subprojects_owned_by_others"}, {"projects", listed}});
}

}  // namespace tavrel::service
