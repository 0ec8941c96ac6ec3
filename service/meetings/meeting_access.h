#pragma once
// Who may see and change a meeting: members of its project, narrowed by the meeting's own list
// of allowed members; strangers learn nothing of it (404, as for a missing meeting).

#include <optional>
#include <string>

#include "service/api/context.h"
#include "service/meetings/recording_store.h"

namespace tavrel::service {

/// A meeting and what the caller may do with it.
struct MeetingAccess {
  Recording recording;
  /// The caller's role in the meeting's project.
  std::string role;
  /// The creator and the project's owner and admins may change and end the meeting.
  bool canManage = false;
};

/// What `caller` may do with `recording`; none when it may not even see it. Holds for every REST
/// route and both live sockets: project members, narrowed by the meeting's allowed members;
/// administrators of the service have no reach into projects they are not in.
std::optional<MeetingAccess> meetingAccess(const ServiceContext& context, Recording recording,
                                           const Account& caller);

/// The meeting if the caller may see it; else an ApiError 404 "recording_not_found".
MeetingAccess requireMeeting(ServiceContext& context, const std::string& recordingId,
                             const Account& caller);

/// As requireMeeting, and an ApiError 403 "recording_forbidden" unless the caller may manage it.
MeetingAccess requireManagedMeeting(ServiceContext& context, const std::string& recordingId,
                                    const Account& caller);

/// Which of a project's meetings a caller with `role` in it sees, as stores filter lists by it.
MeetingVisibility meetingVisibility(const std::string& role, const std::string& accountId);

/// True when a caller with `role` in the project may see `recording`.
bool canSeeMeeting(const Recording& recording, const std::string& role,
                   const std::string& accountId);

}  // namespace tavrel::service
