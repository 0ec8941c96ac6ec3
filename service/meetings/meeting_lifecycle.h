#pragma once
// The one owner of a meeting's life: who may run it, going live, ending (by request, by its
// owner, after a silence, after the owner never came back), failing, reopening and scheduling
// again. Each step is one targeted write, so a rename or a report that lands meanwhile never
// undoes it. REST routes and live sockets call these and only translate the outcome.

#include <optional>
#include <string>

#include "service/api/context.h"
#include "service/meetings/recording_store.h"

namespace tavrel::service {

/// The live meeting `accountId` runs other than `exceptId`, if any: a user runs one at a time.
std::optional<Recording> otherLiveMeeting(const ServiceContext& context,
                                          const std::string& accountId,
                                          const std::string& exceptId);

/// The one who runs the meeting: its last operator, else its creator.
std::string meetingOperator(const Recording& recording);

/// True when `accountId` may take up recording `recording` again after it ended: its operator
/// resuming a meeting that was not made from an audio file and that finished, or failed because
/// the client could not capture audio (530–537: the user fixes the device and resumes).
bool mayReopen(const Recording& recording, const std::string& accountId);

/// What an owner's socket brings when it starts recording.
struct LiveStart {
  std::string sessionId;
  std::string clientId;
  std::string operatorId;
  std::string audioFile;
  double durationSeconds = 0;
};

/// The meeting records under this session, from pending, live or (reopened) done.
void goLive(const ServiceContext& context, const std::string& recordingId, const LiveStart& start);

/// How a meeting ended.
struct MeetingEnd {
  /// Why the service ended it on its own ("transcript_inactivity", "owner_disconnected"); none
  /// when a user ended it.
  std::optional<std::string> autoFinalizedReason;
  /// The recorded length, when the one ending it knows it.
  std::optional<double> durationSeconds;
};

/// Ends a pending or live meeting: done, its live session released, the project's members told.
/// False when it had ended already (nothing is written then).
bool finishMeeting(const ServiceContext& context, const std::string& recordingId,
                   const MeetingEnd& end);

/// A user's end over REST: finishMeeting, and a live session still attached ends with it.
bool endMeetingOnRequest(const ServiceContext& context, const std::string& recordingId);

/// The meeting's operator reported a failure with `errorCode`: the meeting fails, and a live
/// session still attached ends. False when it had ended already.
bool failMeeting(const ServiceContext& context, const std::string& recordingId, int errorCode);

/// A finished or failed meeting waits for its time again.
void scheduleAgain(const ServiceContext& context, const std::string& recordingId);

}  // namespace tavrel::service
