#include "service/projects/member_list.h"

#include <set>

#include "service/api/call.h"
#include "service/projects/project_fields.h"

namespace tavrel::service {

namespace {

// More members than any team has is a malformed request.
constexpr std::size_t maxMembers = 500;

std::vector<std::string> skillTags(const json& entry) {
  const auto found = entry.find("skill_tags");
  if (found == entry.end() || found->is_null()) return {};
  if (!found->is_array()) throw invalidField("members", "skill_tags must be a list of texts");
  std::vector<std::string> tags;
  for (const auto& tag : *found) {
    if (!tag.is_string()) throw invalidField("members", "skill_tags must be a list of texts");
    tags.push_back(tag.get<std::string>());
  }
  return cleanSkillTags(tags);
}

const ProjectMember* findMember(const std::vector<ProjectMember>& members,
                                const std::string& accountId) {
  for (const auto& member : members) {
    if (member.accountId == accountId) return &member;
  }
  return nullptr;
}

}  // namespace

std::vector<ProjectMember> readMemberList(const json& members, const std::string& ownerId,
                                          AccountStore& accounts) {
  if (!members.is_array() || members.size() > maxMembers) {
    throw invalidField("members", "members must be a list of at most 500 members");
  }
  std::vector<ProjectMember> list;
  std::set<std::string> seen;
  for (const auto& entry : members) {
    if (!entry.is_object()) throw invalidField("members", "each member must be an object");
    const std::string accountId = requireText(entry, "user_id");
    const std::string role = optionalText(entry, "role").value_or("member");
    if (!seen.insert(accountId).second) {
      throw invalidField("members", "a user is listed twice: " + accountId);
    }
    if (accountId == ownerId) {
      if (role != "owner") throw invalidField("members", "the owner cannot be demoted");
      list.insert(list.begin(), {accountId, role, skillTags(entry)});
      continue;
    }
    if (role != "admin" && role != "member") {
      throw invalidField("members", "a member's role is admin or member");
    }
    const auto account = accounts.findById(accountId);
    if (!account || account->deletedAt) {
      throw invalidField("members", "no such user: " + accountId);
    }
    list.push_back({accountId, role, skillTags(entry)});
  }
  return list;
}

MemberChanges compareMembers(const std::vector<ProjectMember>& before,
                             const std::vector<ProjectMember>& after) {
  MemberChanges changes;
  for (const auto& member : after) {
    const auto* old = findMember(before, member.accountId);
    if (!old) {
      changes.added.push_back(member);
    } else if (old->role != member.role || old->skillTags != member.skillTags) {
      changes.updated.emplace_back(*old, member);
    }
  }
  for (const auto& member : before) {
    if (!findMember(after, member.accountId)) changes.removed.push_back(member);
  }
  return changes;
}

}  // namespace tavrel::service
