#include "service/projects/project_record.h"

#include "service/api/user_record.h"
#include "service/projects/project_access.h"

namespace tavrel::service {

namespace {

// Every notification key is on until the project's settings say otherwise.
nlohmann::json defaultNotifyConfig() {
  nlohmann::json config = nlohmann::json::array();
  for (const char* key : {"member", "document", "meeting", "summary", "design", "schedule",
                          "settings", "contribution", "project_delete"}) {
    config.push_back({{"key", key}, {"value", true}});
  }
  return config;
}

nlohmann::json detail(const Project& project, const char* name, nlohmann::json fallback) {
  const auto found = project.details.find(name);
  return found == project.details.end() ? fallback : *found;
}

nlohmann::json optionalText(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json membersJson(const ServiceContext& context, const Project& project) {
  nlohmann::json members = nlohmann::json::array();
  for (const auto& member : project.members) {
    nlohmann::json entry = {
        {"user_id", member.accountId}, {"role", member.role}, {"skill_tags", member.skillTags}};
    if (const auto account = context.accounts.findById(member.accountId)) {
      const auto user = publicUser(*account);
      for (const char* field : {"name", "email", "avatar_url", "is_deleted"}) {
        entry[field] = user[field];
      }
    }
    members.push_back(std::move(entry));
  }
  return members;
}

}  // namespace

std::string memberRole(const Project& project, const std::string& accountId) {
  for (const auto& member : project.members) {
    if (member.accountId == accountId) return member.role;
  }
  return {};
}

bool canManageMembers(const std::string& role) {
  return role == "owner" || role == "admin";
}

nlohmann::json projectJson(const ServiceContext& context, const Project& project,
                           const std::string& viewerId) {
  const std::string role = memberRole(project, viewerId);
  const bool parentAccessible =
      project.parentProjectId &&
      projectRole(context.database, *project.parentProjectId, viewerId).has_value();
  return {
      {"id", project.id},
      {"name", project.name},
      {"description", project.description},
      {"workspace_category", project.workspaceCategory},
      {"status", project.status},
      {"deadline_at", optionalText(project.deadlineAt)},
      {"owner_id", project.ownerId},
      {"parent_project_id", optionalText(project.parentProjectId)},
      {"parent_project_accessible", parentAccessible},
      {"members", membersJson(context, project)},
      {"current_user_role", role},
      {"current_user_can_manage_members", canManageMembers(role)},
      {"subproject_count", project.subprojectCount},
      {"meeting_count", project.meetings.meetingCount},
      {"has_active_meeting", project.meetings.hasActiveMeeting},
      {"has_scheduled_meeting", project.meetings.hasScheduledMeeting},
      {"last_meeting_time", optionalText(project.meetings.lastMeetingTime)},
      {"client_contacts", nlohmann::json::array()},
      {"notify_config", detail(project, "notify_config", defaultNotifyConfig())},
      {"chatbot_setting", detail(project, "chatbot_setting", {{"enabled", true}})},
      {"meeting_context", detail(project, "meeting_context", nullptr)},
      {"created_at", project.createdAt},
      {"updated_at", project.updatedAt},
  };
}

}  // namespace tavrel::service
