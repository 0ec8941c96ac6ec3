#include "service/stream/live_registry.h"

#include <algorithm>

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

void LiveRegistry::endOnRequest(const std::string& recordingId) {
  std::shared_ptr<LiveMeeting> meeting;
  {
    std::lock_guard lock(mutex);
    const auto found = meetings.find(recordingId);
    if (found == meetings.end()) return;
    meeting = found->second;
  }
  const std::string clientId = meeting->endOnRequest();
  if (clientId.empty()) return;
  std::lock_guard lock(mutex);
  endedOnRequest[recordingId] = {
      clientId, std::chrono::steady_clock::now() + context.settings.reconnectGrace};
}

bool LiveRegistry::endedUnder(const std::string& recordingId, const std::string& clientId) {
  std::lock_guard lock(mutex);
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(endedOnRequest, [now](const auto& entry) { return entry.second.until <= now; });
  const auto found = endedOnRequest.find(recordingId);
  return found != endedOnRequest.end() && found->second.clientId == clientId;
}

void LiveRegistry::awaitOwnersAfterRestart() {
  for (const auto& recording : context.service.recordings.liveMeetings()) {
    open(recording.id)->awaitOwnerAfterRestart(recording);
  }
}

void LiveRegistry::watch(const std::shared_ptr<LiveSocketListener>& listener) {
  std::lock_guard lock(mutex);
  std::erase_if(listeners, [](const auto& kept) { return kept.expired(); });
  listeners.push_back(listener);
}

void LiveRegistry::recheckAccess() {
  std::vector<std::shared_ptr<LiveSocketListener>> attached;
  {
    std::lock_guard lock(mutex);
    for (const auto& kept : listeners) {
      if (auto listener = kept.lock()) attached.push_back(std::move(listener));
    }
  }
  for (const auto& listener : attached) listener->recheckAccess();
}

void LiveRegistry::remove(const std::string& recordingId) {
  std::lock_guard lock(mutex);
  meetings.erase(recordingId);
}

}  // namespace tavrel::service
