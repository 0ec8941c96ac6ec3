#include "service/meetings/meeting_lifecycle.h"

#include "service/meetings/meeting_notices.h"
#include "service/storage/database.h"

namespace tavrel::service {

std::optional<Recording> otherLiveMeeting(const ServiceContext& context,
                                          const std::string& accountId,
                                          const std::string& exceptId) {
  auto active = context.recordings.activeFor(accountId);
  if (active && active->id == exceptId) return std::nullopt;
  return active;
}

std::string meetingOperator(const Recording& recording) {
  return recording.liveOperatorId.value_or(recording.ownerId);
}

bool mayReopen(const Recording& recording, const std::string& accountId) {
  const bool captureFailed = recording.status == MeetingStatus::failed && recording.errorCode &&
                             *recording.errorCode >= 530 && *recording.errorCode <= 537;
  if (recording.status != MeetingStatus::done && !captureFailed) return false;
  const auto mode = recording.settings.find("audio_source_mode");
  if (mode != recording.settings.end() && *mode == "file_upload") return false;
  return accountId == recording.ownerId || recording.liveOperatorId == accountId;
}

void goLive(const ServiceContext& context, const std::string& recordingId, const LiveStart& start) {
  const auto recording = context.recordings.find(recordingId);
  if (!recording) return;
  RecordingChange change;
  change.status(MeetingStatus::live)
      .liveSession(start.sessionId, start.clientId)
      .liveOperatorId(start.operatorId)
      .durationSeconds(start.durationSeconds)
      .audioFile(start.audioFile)
      .endedAt(std::nullopt)
      .autoFinalizedReason(std::nullopt)
      .errorCode(std::nullopt);
  if (!recording->startedAt) change.startedAt(nowText());
  context.recordings.change(recordingId, change);
}

bool finishMeeting(const ServiceContext& context, const std::string& recordingId,
                   const MeetingEnd& end) {
  RecordingChange change;
  change.status(MeetingStatus::done)
      .endedAt(nowText())
      .autoFinalizedReason(end.autoFinalizedReason)
      .liveSession(std::nullopt, std::nullopt);
  if (end.durationSeconds) change.durationSeconds(*end.durationSeconds);
  if (!context.recordings.change(recordingId, change,
                                 {MeetingStatus::pending, MeetingStatus::live})) {
    return false;
  }
  if (const auto recording = context.recordings.find(recordingId)) {
    notifyMeetingMembers(context, *recording, meetingOperator(*recording), "project_meeting_ended",
                         "Meeting ended", "ended");
  }
  return true;
}

bool endMeetingOnRequest(const ServiceContext& context, const std::string& recordingId) {
  const bool ended = finishMeeting(context, recordingId, {});
  context.meetingEndings.announce(recordingId);
  return ended;
}

bool failMeeting(const ServiceContext& context, const std::string& recordingId, int errorCode) {
  RecordingChange change;
  change.status(MeetingStatus::failed)
      .errorCode(errorCode)
      .endedAt(nowText())
      .liveSession(std::nullopt, std::nullopt);
  const bool failed = context.recordings.change(
      recordingId, change,
      {MeetingStatus::pending, MeetingStatus::live, MeetingStatus::processing});
  if (failed) context.meetingEndings.announce(recordingId);
  return failed;
}

void scheduleAgain(const ServiceContext& context, const std::string& recordingId) {
  const auto recording = context.recordings.find(recordingId);
  if (!recording) return;
  nlohmann::json settings = recording->settings;
  settings["scheduled"] = true;
  context.recordings.change(recordingId,
                            RecordingChange()
                                .status(MeetingStatus::pending)
                                .endedAt(std::nullopt)
                                .errorCode(std::nullopt)
                                .settings(settings),
                            {MeetingStatus::pending, MeetingStatus::done, MeetingStatus::failed});
}

}  // namespace tavrel::service
