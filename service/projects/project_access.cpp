#include "service/projects/project_access.h"

#include <SQLiteCpp/Statement.h>

#include "service/api/call.h"
#include "service/storage/database.h"

namespace tavrel::service {

std::optional<std::string> projectRole(Database& database, const std::string& projectId,
                                       const std::string& accountId) {
  return database.run([&](SQLite::Database& db) -> std::optional<std::string> {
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

}  // namespace tavrel::service
