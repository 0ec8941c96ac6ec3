#include "service/stream/live_registry.h"

namespace tavrel::service {

std::shared_ptr<LiveMeeting> LiveRegistry::open(const std::string& recordingId) {
  std::lock_guard lock(mutex);
  auto& meeting = meetings[recordingId];
  if (!meeting) {
    meeting = std::make_shared<LiveMeeting>(context, recordingId, [this, recordingId] {
      // Runs under the meeting's lock (the registry never calls a meeting under its own), by a
      // caller that holds the meeting, so it outlives this call.
      remove(recordingId);
    });
  }
  return meeting;
}

void LiveRegistry::remove(const std::string& recordingId) {
  std::lock_guard lock(mutex);
  meetings.erase(recordingId);
}

}  // namespace tavrel::service
