#pragma once
// Meetings (recordings), their transcript and notes, behind an interface so another database can
// take SQLite's place. Used by the REST routes and by the live sockets.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One meeting as stored.
struct Recording {
  std::string id;
  std::string projectId;
  /// The creator.
  std::string ownerId;
  std::string name;
  /// "pending" (not started), "uploading" (live), "processing", "done" or "error".
  std::string status = "pending";
  /// Everything the creation form and the audio settings sent (speech_languages, ...).
  nlohmann::json settings = nlohmann::json::object();
  /// The live socket currently attached (owner's session), its tab and its user.
  std::optional<std::string> liveSessionId;
  std::optional<std::string> liveClientId;
  std::optional<std::string> liveOperatorId;
  double durationSeconds = 0;
  std::optional<int> errorCode;
  std::optional<std::string> autoFinalizedReason;
  /// The stored audio's file name inside the data folder, or empty.
  std::string audioFile;
  std::string createdAt;
  std::optional<std::string> startedAt;
  std::optional<std::string> endedAt;
};

/// One final transcript segment.
struct TranscriptSegment {
  /// 1, 2, ... in order of arrival within the meeting.
  long long sequence = 0;
  /// The id the live socket gave it; unique within the meeting.
  std::string segmentId;
  std::string speaker = "Speaker 1";
  std::string text;
  /// Seconds from the meeting start.
  double start = 0;
  double end = 0;
  std::optional<std::string> language;
  bool important = false;
  std::string createdAt;
};

/// One meeting note.
struct RecordingNote {
  std::string id;
  std::string recordingId;
  std::string authorId;
  std::string content;
  std::optional<double> elapsedSeconds;
  std::string createdAt;
  std::string updatedAt;
};

/// The meeting tables.
class RecordingStore {
 public:
  virtual ~RecordingStore() = default;
  /// Adds `recording`, filling in its id and creation time.
  virtual void create(Recording& recording) = 0;
  /// The meeting with this id (deleted ones are not found).
  virtual std::optional<Recording> find(const std::string& id) = 0;
  /// Writes every field back.
  virtual void update(const Recording& recording) = 0;
  /// Adds a final segment unless one with its `segmentId` exists (then it is replaced in place,
  /// keeping its sequence); returns the stored segment.
  virtual TranscriptSegment saveSegment(const std::string& recordingId,
                                        TranscriptSegment segment) = 0;
  /// Segments in sequence order from `offset`, at most `limit`.
  virtual std::vector<TranscriptSegment> segments(const std::string& recordingId,
                                                  long long offset, long long limit) = 0;
  /// How many segments the meeting has.
  virtual long long segmentCount(const std::string& recordingId) = 0;
  /// Adds a note, filling in its id and times.
  virtual void addNote(RecordingNote& note) = 0;
  /// The meeting's notes in order of creation.
  virtual std::vector<RecordingNote> notes(const std::string& recordingId) = 0;
};

/// The SQLite form.
std::unique_ptr<RecordingStore> sqliteRecordingStore(Database& database);

}  // namespace tavrel::service
