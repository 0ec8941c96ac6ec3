#pragma once
// Meetings (recordings), their transcript, notes and documents, behind an interface so another
// database can take SQLite's place. Used by the REST routes and by the live sockets.

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/meetings/meeting_status.h"

namespace tavrel::service {

class Database;

/// One meeting as stored.
struct Recording {
  std::string id;
  std::string projectId;
  /// The creator.
  std::string ownerId;
  std::string name;
  MeetingStatus status = MeetingStatus::pending;
  /// Everything the creation form and the audio settings sent (speech_languages, ...), and the
  /// page's own choices (speaker_labels, auto_summary_enabled).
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
  /// The latest summary: `text`, `language`, `cursor_sequence`, `updated_at`; null when none.
  nlohmann::json summary;
  /// The share link's secret; kept while sharing is off so a re-enabled link stays the same.
  std::optional<std::string> shareToken;
  bool shareEnabled = false;
  /// Guests with the link join without the owner accepting them.
  bool shareAutoAccept = false;
  /// What the client reported about its capture: `capture_sessions`, `capture_trace`,
  /// `client_error`.
  nlohmann::json diagnostics = nlohmann::json::object();
  std::string createdAt;
  /// Set by every change.
  std::string updatedAt;
  std::optional<std::string> startedAt;
  std::optional<std::string> endedAt;
};

/// The columns one targeted write sets; the others keep what is stored, so two writers that
/// change different things never undo each other.
class RecordingChange {
 public:
  /// A stored value: NULL, text or a number.
  struct Value {
    enum class Kind { null, text, real, integer } kind = Kind::null;
    std::string text;
    double real = 0;
    long long integer = 0;
  };

  RecordingChange& name(std::string value) { return set("name", text(std::move(value))); }
  RecordingChange& projectId(std::string value) {
    return set("project_id", text(std::move(value)));
  }
  RecordingChange& settings(const nlohmann::json& value) {
    return set("settings", text(value.dump()));
  }
  RecordingChange& status(MeetingStatus value) {
    return set("status", text(std::string(statusText(value))));
  }
  RecordingChange& liveSession(std::optional<std::string> sessionId,
                               std::optional<std::string> clientId) {
    set("live_session_id", optional(std::move(sessionId)));
    return set("live_client_id", optional(std::move(clientId)));
  }
  RecordingChange& liveOperatorId(std::string value) {
    return set("live_operator_id", text(std::move(value)));
  }
  RecordingChange& durationSeconds(double value) {
    return set("duration_seconds", {Value::Kind::real, {}, value, 0});
  }
  RecordingChange& errorCode(std::optional<int> value) {
    return set("error_code", value ? integer(*value) : Value{});
  }
  RecordingChange& autoFinalizedReason(std::optional<std::string> value) {
    return set("auto_finalized_reason", optional(std::move(value)));
  }
  RecordingChange& audioFile(std::string value) {
    return set("audio_file", text(std::move(value)));
  }
  RecordingChange& summary(const nlohmann::json& value) {
    return set("summary", value.is_null() ? Value{} : text(value.dump()));
  }
  RecordingChange& share(std::optional<std::string> token, bool enabled, bool autoAccept) {
    set("share_token", optional(std::move(token)));
    set("share_enabled", integer(enabled));
    return set("share_auto_accept", integer(autoAccept));
  }
  RecordingChange& startedAt(std::string value) {
    return set("started_at", text(std::move(value)));
  }
  RecordingChange& endedAt(std::optional<std::string> value) {
    return set("ended_at", optional(std::move(value)));
  }

  /// The columns and their values, in the order they were set.
  const std::vector<std::pair<const char*, Value>>& columns() const { return values; }

 private:
  static Value text(std::string value) { return {Value::Kind::text, std::move(value), 0, 0}; }
  static Value integer(long long value) { return {Value::Kind::integer, {}, 0, value}; }
  static Value optional(std::optional<std::string> value) {
    return value ? text(std::move(*value)) : Value{};
  }
  RecordingChange& set(const char* column, Value value) {
    values.emplace_back(column, std::move(value));
    return *this;
  }
  std::vector<std::pair<const char*, Value>> values;
};

/// One final transcript segment.
struct TranscriptSegment {
  /// 0, 1, 2, ... in order of arrival within the meeting.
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

/// Which segments one page holds. Unset bounds do not filter.
struct SegmentQuery {
  long long limit = 50;
  /// Newest first: pages walk towards lower sequences.
  bool newestFirst = false;
  /// Cursor: only sequences below (newest first) or above (oldest first) this one.
  std::optional<long long> cursor;
  /// Text the segment's text contains, any case.
  std::string text;
  /// The exact speaker.
  std::string speaker;
  std::optional<long long> fromSequence;
  std::optional<long long> toSequence;
  /// Bounds on the segment's start, in seconds from the meeting start.
  std::optional<double> fromSecond;
  std::optional<double> toSecond;
  /// Bounds on when the segment was stored (ISO times).
  std::optional<std::string> fromTime;
  std::optional<std::string> toTime;
};

/// Which of a project's meetings someone sees, as `meetingVisibility` (the one rule, in
/// meeting_access) describes it to a store: every meeting, or only those they created, those
/// without a list of allowed members and those whose list names them.
struct MeetingVisibility {
  std::string accountId;
  bool everyMeeting = false;
};

/// Which of a project's meetings one list holds, newest first.
struct MeetingQuery {
  MeetingVisibility visibility;
  /// Text the meeting's name, a transcript row or a note contains, any case; empty: any.
  std::string text;
  /// Stored statuses; empty: any.
  std::vector<MeetingStatus> statuses;
  /// The creator's account; empty: anyone.
  std::string createdBy;
  long long offset = 0;
  /// None: every meeting from `offset`.
  std::optional<long long> limit;
};

/// A listed meeting with what its record shows from elsewhere, read with it.
struct ListedMeeting {
  Recording recording;
  std::string projectName;
  long long segmentCount = 0;
};

/// One page of a project's meetings and how many pass the query in all.
struct MeetingPage {
  std::vector<ListedMeeting> items;
  long long total = 0;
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

/// One document attached to a meeting; its bytes are a file in the data folder.
struct RecordingDocument {
  std::string id;
  std::string recordingId;
  /// The name the user gave; shown only, never used as a path.
  std::string name;
  std::string mime = "application/octet-stream";
  /// The generated file name inside the data folder's documents folder.
  std::string storedFile;
  long long sizeBytes = 0;
  std::string createdAt;
};

/// The meeting tables.
class RecordingStore {
 public:
  virtual ~RecordingStore() = default;
  /// Adds `recording` with its `documents` in one transaction (all or nothing), filling in its id
  /// and creation time.
  virtual void create(Recording& recording, std::vector<RecordingDocument> documents = {}) = 0;
  /// The meeting with this id (deleted ones are not found).
  virtual std::optional<Recording> find(const std::string& id) = 0;
  /// The meeting whose share link has this token (deleted ones are not found).
  virtual std::optional<Recording> findByShareToken(const std::string& token) = 0;
  /// Writes `change` and stamps `updatedAt`, only while the meeting's status is one of `from`
  /// (any status when empty); true when it was written.
  virtual bool change(const std::string& id, const RecordingChange& change,
                      std::initializer_list<MeetingStatus> from = {}) = 0;
  /// Writes only the client's diagnostics, so that a report sent while a live socket ends the
  /// meeting cannot write back the status it read before.
  virtual void updateDiagnostics(const std::string& id, const nlohmann::json& diagnostics) = 0;
  /// Marks the meeting deleted; it is no longer found.
  virtual void remove(const std::string& id) = 0;
  /// The project's meetings that pass `query`, newest first, one page of them.
  virtual MeetingPage projectMeetings(const std::string& projectId, const MeetingQuery& query) = 0;
  /// The live meeting this account operates, or created and nobody else operates.
  virtual std::optional<Recording> activeFor(const std::string& accountId) = 0;
  /// Every live meeting (after a restart: those whose owners may come back).
  virtual std::vector<Recording> liveMeetings() = 0;

  /// Adds a final segment unless one with its `segmentId` exists (then it is replaced in place,
  /// keeping its sequence and important mark); returns the stored segment.
  virtual TranscriptSegment saveSegment(const std::string& recordingId,
                                        TranscriptSegment segment) = 0;
  /// Adds final segments in one transaction, each as `saveSegment` would.
  virtual void saveSegments(const std::string& recordingId,
                            std::vector<TranscriptSegment> segments) = 0;
  /// Segments in sequence order from `offset`, at most `limit`.
  virtual std::vector<TranscriptSegment> segments(const std::string& recordingId, long long offset,
                                                  long long limit) = 0;
  /// One page of segments matching `query`, always in ascending sequence order.
  virtual std::vector<TranscriptSegment> segmentPage(const std::string& recordingId,
                                                     const SegmentQuery& query) = 0;
  /// The segments marked important, in sequence order.
  virtual std::vector<TranscriptSegment> importantSegments(const std::string& recordingId) = 0;
  /// Every speaker with its number of segments, by name.
  virtual std::vector<std::pair<std::string, long long>> speakers(
      const std::string& recordingId) = 0;
  /// Sets a segment's important mark; false when the meeting has no such sequence.
  virtual bool markImportant(const std::string& recordingId, long long sequence,
                             bool important) = 0;
  /// How many segments the meeting has.
  virtual long long segmentCount(const std::string& recordingId) = 0;

  /// Adds a note, filling in its id and times.
  virtual void addNote(RecordingNote& note) = 0;
  /// The meeting's notes in order of creation.
  virtual std::vector<RecordingNote> notes(const std::string& recordingId) = 0;
  /// The note with this id in this meeting.
  virtual std::optional<RecordingNote> findNote(const std::string& recordingId,
                                                const std::string& noteId) = 0;
  /// Writes a note's content back and stamps `updatedAt`.
  virtual void updateNote(RecordingNote& note) = 0;
  /// Removes a note.
  virtual void removeNote(const std::string& noteId) = 0;

  /// Adds a document's row, filling in its id and time.
  virtual void addDocument(RecordingDocument& document) = 0;
  /// The meeting's documents in order of addition.
  virtual std::vector<RecordingDocument> documents(const std::string& recordingId) = 0;
  /// Removes a document's row; the removed row, or none when the meeting has no such document.
  virtual std::optional<RecordingDocument> removeDocument(const std::string& recordingId,
                                                          const std::string& documentId) = 0;
};

/// The SQLite form.
std::unique_ptr<RecordingStore> sqliteRecordingStore(Database& database);

}  // namespace tavrel::service
