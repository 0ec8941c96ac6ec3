#pragma once
// What the project routes tell: an event in the project's log, and notifications to members.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/api/context.h"
#include "service/projects/project_store.h"

namespace tavrel::service {

/// The fields shared by a project's events and notifications: the project as the link, the
/// actor, and `data` with the project's name added.
nlohmann::json eventPayload(const Project& project, const Account& actor,
                            nlohmann::json data = nlohmann::json::object());

/// `data.members` of a member event: each member's name and role, or for changes the old and
/// new role and skill tags.
nlohmann::json memberNames(const ServiceContext& context,
                           const std::vector<ProjectMember>& members);
nlohmann::json memberUpdates(const ServiceContext& context,
                             const std::vector<std::pair<ProjectMember, ProjectMember>>& changes);

/// False when the project's notification settings turn `key` ("document", "meeting", …) off;
/// every key is on by default.
bool notificationsOn(const Project& project, const std::string& key);

/// Tells each of `members` but the actor of an event of `type`.
void notifyMembers(const ServiceContext& context, const std::vector<ProjectMember>& members,
                   const std::string& actorId, const std::string& type,
                   const nlohmann::json& payload);

}  // namespace tavrel::service
