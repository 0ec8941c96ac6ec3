#include "service/meetings/participant_store.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"

namespace tavrel::service {
namespace {

constexpr const char* participantColumns =
    "id, recording_id, display_name, status, created_at, updated_at";

MeetingParticipant readParticipant(SQLite::Statement& row) {
  return {row.getColumn(0).getString(), row.getColumn(1).getString(), row.getColumn(2).getString(),
          row.getColumn(3).getString(), row.getColumn(4).getString(), row.getColumn(5).getString()};
}

class SqliteParticipantStore final : public ParticipantStore {
 public:
  explicit SqliteParticipantStore(Database& db) : database(db) {}

  void add(MeetingParticipant& participant, const std::string& guestKeyHash) override {
    participant.id = newId();
    participant.createdAt = nowText();
    participant.updatedAt = participant.createdAt;
    database.run([&](SQLite::Database& db) {
      execute(db,
              std::string("INSERT INTO meeting_participants (") + participantColumns +
                  ", guest_key_hash) VALUES (?,?,?,?,?,?,?)",
              participant.id, participant.recordingId, participant.displayName, participant.status,
              participant.createdAt, participant.updatedAt, guestKeyHash);
    });
  }

  std::optional<MeetingParticipant> findByGuestKey(const std::string& recordingId,
                                                   const std::string& guestKeyHash) override {
    return findOne("guest_key_hash", recordingId, guestKeyHash);
  }

  std::optional<MeetingParticipant> find(const std::string& recordingId,
                                         const std::string& participantId) override {
    return findOne("id", recordingId, participantId);
  }

  void update(MeetingParticipant& participant) override {
    participant.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE meeting_participants SET display_name = ?, status = ?, updated_at = ? "
              "WHERE id = ?",
              participant.displayName, participant.status, participant.updatedAt, participant.id);
    });
  }

  std::vector<MeetingParticipant> list(const std::string& recordingId) override {
    return database.run([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + participantColumns +
                          " FROM meeting_participants WHERE recording_id = ? ORDER BY "
                          "created_at, rowid",
                      readParticipant, recordingId);
    });
  }

 private:
  std::optional<MeetingParticipant> findOne(const std::string& column,
                                            const std::string& recordingId,
                                            const std::string& value) {
    return database.run([&](SQLite::Database& db) {
      return readRow(db,
                     std::string("SELECT ") + participantColumns +
                         " FROM meeting_participants WHERE recording_id = ? AND " + column + " = ?",
                     readParticipant, recordingId, value);
    });
  }

  Database& database;
};

}  // namespace

std::unique_ptr<ParticipantStore> sqliteParticipantStore(Database& database) {
  return std::make_unique<SqliteParticipantStore>(database);
}

}  // namespace tavrel::service
