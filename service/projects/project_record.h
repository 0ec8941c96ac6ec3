#pragma once
// The project as the dashboard and the workspace read it, seen by one member.

#include <nlohmann/json.hpp>
#include <string>

#include "service/api/context.h"
#include "service/projects/project_store.h"

namespace tavrel::service {

/// The caller's role in `project` from its member list; empty for a stranger.
std::string memberRole(const Project& project, const std::string& accountId);

/// True for the roles that may change the member list.
bool canManageMembers(const std::string& role);

/// The record: the project's fields, its members with their names, the meeting figures, and
/// the viewer's role and rights.
nlohmann::json projectJson(const ServiceContext& context, const Project& project,
                           const std::string& viewerId);

}  // namespace tavrel::service
