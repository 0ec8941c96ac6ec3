#pragma once
// Who may do what in a project: the caller's role, looked up for every project and meeting call,
// and the rules that keep one user's changes from reaching another user's projects.

#include <optional>
#include <string>

#include "service/projects/project_store.h"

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

/// True while the project and every project it sits in are live: what hangs off a project, such
/// as its meetings' share links, dies with any of them.
bool projectIsLive(Database& database, const std::string& projectId);

/// Only a project's owner moves it under another project or out of one, since where it sits
/// decides whose deletion takes it along: an ApiError 403 for any other role.
void requireMayMoveProject(const std::string& role);

/// Deletes the project and everything below it for its owner. An ApiError 403 for any other
/// role; 409 {"code": "subprojects_owned_by_others", "projects": [{id, name, owner_id}]}, with
/// nothing deleted, when a project below it belongs to someone else: their owner moves them out
/// first, so a delete never takes another user's data.
void deleteProjectTree(ProjectStore& projects, const Project& project, const std::string& role);

}  // namespace tavrel::service
