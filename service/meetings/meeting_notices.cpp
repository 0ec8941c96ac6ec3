#include "service/meetings/meeting_notices.h"

namespace tavrel::service {

void notifyMeetingMembers(const ServiceContext& context, const Recording& recording,
                          const std::string& actorId, const std::string& type,
                          const std::string& title, const std::string& verb) {
  const auto project = context.projects.find(recording.projectId);
  if (!project) return;
  const auto actor = context.accounts.findById(actorId);
  std::vector<std::string> receivers{project->ownerId};
  for (const auto& member : project->members) receivers.push_back(member.accountId);
  const nlohmann::json payload = {
      {"project_id", project->id},
      {"project_name", project->name},
      {"recording_id", recording.id},
      {"entity_type", "recording"},
      {"entity_id", recording.id},
      {"actor_id", actorId},
      {"actor_name", actor ? actor->name : std::string()},
      {"title", title},
      {"body", "Meeting " + recording.name + " " + verb + " in project " + project->name + "."},
      {"data", {{"project_name", project->name}, {"recording_name", recording.name}}}};
  for (const auto& receiver : receivers) {
    if (receiver != actorId) context.notifications.notify(receiver, type, payload);
  }
}

}  // namespace tavrel::service
