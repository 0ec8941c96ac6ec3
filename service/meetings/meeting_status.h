#pragma once
// Where a meeting is in its life. The text forms are what the database stores and the client
// reads ("uploading" is a live meeting); everything else works with the enum.

#include <optional>
#include <string_view>

namespace tavrel::service {

/// A meeting's status.
enum class MeetingStatus {
  /// Created, not recording yet (also a scheduled meeting waiting for its time).
  pending,
  /// Recording: an owner's socket holds it, or held it and may come back.
  live,
  /// Finished recording, still being worked on.
  processing,
  /// Finished.
  done,
  /// Ended by a failure the client reported.
  failed,
};

/// The stored and wire text of `status`.
std::string_view statusText(MeetingStatus status);

/// The status a stored text names; none for a text no status has.
std::optional<MeetingStatus> statusFromText(std::string_view text);

/// True while a meeting may still record: pending or live.
inline bool isOpen(MeetingStatus status) {
  return status == MeetingStatus::pending || status == MeetingStatus::live;
}

/// True once a meeting ended, well or not.
inline bool hasEnded(MeetingStatus status) {
  return status == MeetingStatus::done || status == MeetingStatus::failed;
}

}  // namespace tavrel::service
