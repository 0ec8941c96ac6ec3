#pragma once
// The meetings that are live or watched right now, by recording id.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "service/stream/live_meeting.h"

namespace tavrel::service {

/// Thread-safe map of live meetings; a meeting leaves it when it finishes.
class LiveRegistry {
 public:
  explicit LiveRegistry(LiveContext& context) : context(context) {}

  /// The meeting's live state, made on first use.
  std::shared_ptr<LiveMeeting> open(const std::string& recordingId);

 private:
  void remove(const std::string& recordingId);

  LiveContext& context;
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<LiveMeeting>> meetings;
};

}  // namespace tavrel::service
