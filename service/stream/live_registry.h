#pragma once
// The meetings that are live or watched right now, by recording id, and the sockets attached to
// them, so that a change stored elsewhere (an end over REST, lost access) reaches them.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/stream/live_meeting.h"
#include "service/stream/live_socket_listener.h"

namespace tavrel::service {

/// Thread-safe map of live meetings; a meeting leaves it when it finishes.
class LiveRegistry {
 public:
  explicit LiveRegistry(LiveContext& context) : context(context) {}

  /// The meeting's live state, made on first use.
  std::shared_ptr<LiveMeeting> open(const std::string& recordingId);
  /// Ends the meeting's live state, if it has one, after it was ended over REST.
  void endOnRequest(const std::string& recordingId);
  /// True when the meeting was ended over REST while `clientId` recorded it, less than the
  /// reconnect grace ago: that tab reconnecting must not take the ended meeting up again.
  bool endedUnder(const std::string& recordingId, const std::string& clientId);
  /// Gives every meeting the database still shows live (the service stopped while it ran) the
  /// reconnect grace for its owner.
  void awaitOwnersAfterRestart();

  /// Keeps `listener` to check its access again when access changes.
  void watch(const std::shared_ptr<LiveSocketListener>& listener);
  /// Every attached socket checks whether its user may still follow its meeting.
  void recheckAccess();

 private:
  void remove(const std::string& recordingId);

  LiveContext& context;
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<LiveMeeting>> meetings;
  std::vector<std::weak_ptr<LiveSocketListener>> listeners;
  /// Meetings ended over REST while a tab recorded them: the tab and until when it is refused.
  struct EndedUnder {
    std::string clientId;
    std::chrono::steady_clock::time_point until;
  };
  std::map<std::string, EndedUnder> endedOnRequest;
};

}  // namespace tavrel::service
