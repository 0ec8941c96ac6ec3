#include "service/meetings/meeting_reply.h"

#include "service/meetings/recording_record.h"

namespace tavrel::service {

nlohmann::json meetingReply(ServiceContext& context, const Recording& recording) {
  const auto project = context.projects.find(recording.projectId);
  return recordingJson(recording, project ? project->name : std::string(),
                       context.recordings.segmentCount(recording.id));
}

nlohmann::json meetingReply(const ListedMeeting& meeting) {
  return recordingJson(meeting.recording, meeting.projectName, meeting.segmentCount);
}

}  // namespace tavrel::service
