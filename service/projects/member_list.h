#pragma once
// A project's member list as a request sends it: read, checked, and compared with the stored one.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/projects/project_store.h"
#include "service/storage/accounts.h"

namespace tavrel::service {

/// Reads `members` ({user_id, role, skill_tags} each) for a project owned by `ownerId`. Roles
/// are "admin" or "member" (default "member"); the owner may appear only as "owner"; every
/// other user must be a live account; skill tags are cleaned. Throws a 422 ApiError naming the
/// fault. The owner's own entry is returned first when present.
std::vector<ProjectMember> readMemberList(const nlohmann::json& members, const std::string& ownerId,
                                          AccountStore& accounts);

/// How a member list changed.
struct MemberChanges {
  std::vector<ProjectMember> added;
  std::vector<ProjectMember> removed;
  /// Pairs of the member before and after a change of role or skills.
  std::vector<std::pair<ProjectMember, ProjectMember>> updated;
};

/// Compares two member lists by account.
MemberChanges compareMembers(const std::vector<ProjectMember>& before,
                             const std::vector<ProjectMember>& after);

}  // namespace tavrel::service
