#pragma once
// Who may do what in a project: the caller's role, looked up for every project and meeting call.

#include <optional>
#include <string>

namespace tavrel::service {

class Database;

/// The caller's role in a live project: "owner", "admin" or "member"; none for a stranger or a
/// deleted project.
std::optional<std::string> projectRole(Database& database, const std::string& projectId,
                                       const std::string& accountId);

/// The role, or an ApiError: 404 "project_not_found" for strangers and missing projects alike
/// (a stranger learns nothing of a project's existence).
std::string requireProjectRole(Database& database, const std::string& projectId,
                               const std::string& accountId);

/// True for the roles that may change the project's content and settings.
bool canEditProject(const std::string& role);

}  // namespace tavrel::service
