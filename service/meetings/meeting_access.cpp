#include "service/meetings/meeting_access.h"

#include "service/api/call.h"
#include "service/projects/project_access.h"

namespace tavrel::service {

MeetingVisibility meetingVisibility(const std::string& role, const std::string& accountId) {
  return {accountId, canEditProject(role)};
}

// The one reading of a `MeetingVisibility`; the SQLite store's `visibleCondition` says the same
// in SQL, and its tests hold the two to the same answers.
bool canSeeMeeting(const Recording& recording, const std::string& role,
                   const std::string& accountId) {
  const MeetingVisibility visibility = meetingVisibility(role, accountId);
  if (visibility.everyMeeting || recording.ownerId == visibility.accountId) return true;
  const auto allowed = recording.settings.find("allowed_member_ids");
  if (allowed == recording.settings.end() || !allowed->is_array() || allowed->empty()) return true;
  for (const auto& id : *allowed) {
    if (id == visibility.accountId) return true;
  }
  return false;
}

std::optional<MeetingAccess> meetingAccess(const ServiceContext& context, Recording recording,
                                           const Account& caller) {
  auto role = projectRole(context.database, recording.projectId, caller.id);
  if (!role || !canSeeMeeting(recording, *role, caller.id)) return std::nullopt;
  const bool manager = recording.ownerId == caller.id || canEditProject(*role);
  return MeetingAccess{std::move(recording), std::move(*role), manager};
}

MeetingAccess requireMeeting(ServiceContext& context, const std::string& recordingId,
                             const Account& caller) {
  if (auto recording = context.recordings.find(recordingId)) {
    if (auto access = meetingAccess(context, std::move(*recording), caller)) return *access;
  }
  throw ApiError(404, "recording_not_found");
}

MeetingAccess requireManagedMeeting(ServiceContext& context, const std::string& recordingId,
                                    const Account& caller) {
  auto access = requireMeeting(context, recordingId, caller);
  if (!access.canManage) throw ApiError(403, "recording_forbidden");
  return access;
}

}  // namespace tavrel::service
