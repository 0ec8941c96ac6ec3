#include "service/projects/project_events.h"

namespace tavrel::service {

namespace {

std::string nameOf(const ServiceContext& context, const std::string& accountId) {
  const auto account = context.accounts.findById(accountId);
  return account ? account->name : std::string();
}

}  // namespace

nlohmann::json eventPayload(const Project& project, const Account& actor, nlohmann::json data) {
  data["project_name"] = project.name;
  return {{"project_id", project.id}, {"project_name", project.name}, {"entity_type", "project"},
          {"entity_id", project.id},  {"actor_id", actor.id},         {"actor_name", actor.name},
          {"data", std::move(data)}};
}

nlohmann::json memberNames(const ServiceContext& context,
                           const std::vector<ProjectMember>& members) {
  nlohmann::json names = nlohmann::json::array();
  for (const auto& member : members) {
    names.push_back({{"name", nameOf(context, member.accountId)}, {"role", member.role}});
  }
  return names;
}

nlohmann::json memberUpdates(const ServiceContext& context,
                             const std::vector<std::pair<ProjectMember, ProjectMember>>& changes) {
  nlohmann::json updates = nlohmann::json::array();
  for (const auto& [before, after] : changes) {
    updates.push_back({{"name", nameOf(context, after.accountId)},
                       {"old_role", before.role},
                       {"new_role", after.role},
                       {"old_skill_tags", before.skillTags},
                       {"new_skill_tags", after.skillTags}});
  }
  return updates;
}

bool notificationsOn(const Project& project, const std::string& key) {
  const auto found = project.details.find("notify_config");
  if (found == project.details.end() || !found->is_array()) return true;
  for (const auto& entry : *found) {
    if (entry.is_object() && entry.value("key", "") == key && entry.contains("value") &&
        entry["value"].is_boolean()) {
      return entry["value"].get<bool>();
    }
  }
  return true;
}

void notifyMembers(const ServiceContext& context, const std::vector<ProjectMember>& members,
                   const std::string& actorId, const std::string& type,
                   const nlohmann::json& payload) {
  for (const auto& member : members) {
    if (member.accountId != actorId) context.notifications.notify(member.accountId, type, payload);
  }
}

}  // namespace tavrel::service
