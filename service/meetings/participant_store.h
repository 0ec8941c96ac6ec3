#pragma once
// The guests of a meeting's share link: who asked to follow it and what the host answered.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One guest of a meeting.
struct MeetingParticipant {
  std::string id;
  std::string recordingId;
  std::string displayName;
  /// "pending", "accepted", "rejected" or "block".
  std::string status = "pending";
  std::string createdAt;
  std::string updatedAt;
};

/// The meeting_participants table.
class ParticipantStore {
 public:
  virtual ~ParticipantStore() = default;
  /// Adds `participant`, known from now on by the guest key whose hash is `guestKeyHash`; fills
  /// in its id and times.
  virtual void add(MeetingParticipant& participant, const std::string& guestKeyHash) = 0;
  /// The meeting's guest with this key hash.
  virtual std::optional<MeetingParticipant> findByGuestKey(const std::string& recordingId,
                                                           const std::string& guestKeyHash) = 0;
  /// The meeting's guest with this id.
  virtual std::optional<MeetingParticipant> find(const std::string& recordingId,
                                                 const std::string& participantId) = 0;
  /// Writes the name and status back and stamps `updatedAt`.
  virtual void update(MeetingParticipant& participant) = 0;
  /// The meeting's guests in order of asking.
  virtual std::vector<MeetingParticipant> list(const std::string& recordingId) = 0;
};

/// The SQLite form.
std::unique_ptr<ParticipantStore> sqliteParticipantStore(Database& database);

}  // namespace tavrel::service
