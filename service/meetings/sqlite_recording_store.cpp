#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cstdint>
#include <type_traits>

#include "service/meetings/recording_store.h"
#include "service/storage/database.h"

namespace tavrel::service {
namespace {

using nlohmann::json;

constexpr const char* recordingColumns =
    "id, project_id, owner_id, name, status, settings, live_session_id, live_client_id, "
    "live_operator_id, duration_seconds, error_code, auto_finalized_reason, audio_file, summary, "
    "share_token, share_enabled, share_auto_accept, diagnostics, created_at, updated_at, "
    "started_at, ended_at";

constexpr const char* segmentColumns =
    "sequence, segment_id, speaker, text, start_seconds, end_seconds, language, is_important, "
    "created_at";

constexpr const char* noteColumns =
    "id, recording_id, author_id, content, elapsed_seconds, created_at, updated_at";

constexpr const char* documentColumns =
    "id, recording_id, name, mime, stored_file, size_bytes, created_at";

std::optional<std::string> optionalColumn(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return column.getString();
}

void bindOptional(SQLite::Statement& statement, int index,
                  const std::optional<std::string>& value) {
  if (value) {
    statement.bind(index, *value);
  } else {
    statement.bind(index);
  }
}

json jsonColumn(const SQLite::Column& column, json fallback) {
  if (column.isNull()) return fallback;
  json parsed = json::parse(column.getString(), nullptr, false);
  return parsed.is_discarded() ? fallback : parsed;
}

Recording readRecording(SQLite::Statement& row) {
  Recording recording;
  recording.id = row.getColumn(0).getString();
  recording.projectId = row.getColumn(1).getString();
  recording.ownerId = row.getColumn(2).getString();
  recording.name = row.getColumn(3).getString();
  recording.status = row.getColumn(4).getString();
  recording.settings = jsonColumn(row.getColumn(5), json::object());
  if (!recording.settings.is_object()) recording.settings = json::object();
  recording.liveSessionId = optionalColumn(row.getColumn(6));
  recording.liveClientId = optionalColumn(row.getColumn(7));
  recording.liveOperatorId = optionalColumn(row.getColumn(8));
  recording.durationSeconds = row.getColumn(9).getDouble();
  if (!row.getColumn(10).isNull()) recording.errorCode = row.getColumn(10).getInt();
  recording.autoFinalizedReason = optionalColumn(row.getColumn(11));
  recording.audioFile = row.getColumn(12).getString();
  recording.summary = jsonColumn(row.getColumn(13), nullptr);
  recording.shareToken = optionalColumn(row.getColumn(14));
  recording.shareEnabled = row.getColumn(15).getInt() != 0;
  recording.shareAutoAccept = row.getColumn(16).getInt() != 0;
  recording.diagnostics = jsonColumn(row.getColumn(17), json::object());
  recording.createdAt = row.getColumn(18).getString();
  recording.updatedAt = row.getColumn(19).getString();
  recording.startedAt = optionalColumn(row.getColumn(20));
  recording.endedAt = optionalColumn(row.getColumn(21));
  return recording;
}

// Binds every column of `recordingColumns` in order, from 1.
void bindRecording(SQLite::Statement& statement, const Recording& recording) {
  statement.bind(1, recording.id);
  statement.bind(2, recording.projectId);
  statement.bind(3, recording.ownerId);
  statement.bind(4, recording.name);
  statement.bind(5, recording.status);
  statement.bind(6, recording.settings.dump());
  bindOptional(statement, 7, recording.liveSessionId);
  bindOptional(statement, 8, recording.liveClientId);
  bindOptional(statement, 9, recording.liveOperatorId);
  statement.bind(10, recording.durationSeconds);
  if (recording.errorCode) {
    statement.bind(11, *recording.errorCode);
  } else {
    statement.bind(11);
  }
  bindOptional(statement, 12, recording.autoFinalizedReason);
  statement.bind(13, recording.audioFile);
  if (recording.summary.is_null()) {
    statement.bind(14);
  } else {
    statement.bind(14, recording.summary.dump());
  }
  bindOptional(statement, 15, recording.shareToken);
  statement.bind(16, recording.shareEnabled ? 1 : 0);
  statement.bind(17, recording.shareAutoAccept ? 1 : 0);
  statement.bind(18, recording.diagnostics.dump());
  statement.bind(19, recording.createdAt);
  statement.bind(20, recording.updatedAt);
  bindOptional(statement, 21, recording.startedAt);
  bindOptional(statement, 22, recording.endedAt);
}

TranscriptSegment readSegment(SQLite::Statement& row) {
  TranscriptSegment segment;
  segment.sequence = row.getColumn(0).getInt64();
  segment.segmentId = row.getColumn(1).getString();
  segment.speaker = row.getColumn(2).getString();
  segment.text = row.getColumn(3).getString();
  segment.start = row.getColumn(4).getDouble();
  segment.end = row.getColumn(5).getDouble();
  segment.language = optionalColumn(row.getColumn(6));
  segment.important = row.getColumn(7).getInt() != 0;
  segment.createdAt = row.getColumn(8).getString();
  return segment;
}

RecordingNote readNote(SQLite::Statement& row) {
  RecordingNote note;
  note.id = row.getColumn(0).getString();
  note.recordingId = row.getColumn(1).getString();
  note.authorId = row.getColumn(2).getString();
  note.content = row.getColumn(3).getString();
  if (!row.getColumn(4).isNull()) note.elapsedSeconds = row.getColumn(4).getDouble();
  note.createdAt = row.getColumn(5).getString();
  note.updatedAt = row.getColumn(6).getString();
  return note;
}

RecordingDocument readDocument(SQLite::Statement& row) {
  RecordingDocument document;
  document.id = row.getColumn(0).getString();
  document.recordingId = row.getColumn(1).getString();
  document.name = row.getColumn(2).getString();
  document.mime = row.getColumn(3).getString();
  document.storedFile = row.getColumn(4).getString();
  document.sizeBytes = row.getColumn(5).getInt64();
  document.createdAt = row.getColumn(6).getString();
  return document;
}

template <typename Row, typename Read>
std::vector<Row> readAll(SQLite::Statement& query, Read read) {
  std::vector<Row> rows;
  while (query.executeStep()) rows.push_back(read(query));
  return rows;
}

class SqliteRecordingStore final : public RecordingStore {
 public:
  explicit SqliteRecordingStore(Database& db) : database(db) {}

  void create(Recording& recording) override {
    recording.id = newId();
    recording.createdAt = nowText();
    recording.updatedAt = recording.createdAt;
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db, std::string("INSERT INTO recordings (") + recordingColumns +
                                       ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
      bindRecording(insert, recording);
      insert.exec();
    });
  }

  std::optional<Recording> find(const std::string& id) override { return findOne("id = ?", id); }

  std::optional<Recording> findByShareToken(const std::string& token) override {
    return findOne("share_token = ?", token);
  }

  void update(const Recording& recording) override {
    Recording stamped = recording;
    stamped.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      SQLite::Statement change(
          db,
          "UPDATE recordings SET id = ?, project_id = ?, owner_id = ?, name = ?, status = ?, "
          "settings = ?, live_session_id = ?, live_client_id = ?, live_operator_id = ?, "
          "duration_seconds = ?, error_code = ?, auto_finalized_reason = ?, audio_file = ?, "
          "summary = ?, share_token = ?, share_enabled = ?, share_auto_accept = ?, "
          "diagnostics = ?, created_at = ?, updated_at = ?, started_at = ?, ended_at = ? "
          "WHERE id = ?1");
      bindRecording(change, stamped);
      change.exec();
    });
  }

  void remove(const std::string& id) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement change(db, "UPDATE recordings SET deleted_at = ? WHERE id = ?");
      change.bind(1, nowText());
      change.bind(2, id);
      change.exec();
    });
  }

  std::vector<Recording> projectRecordings(const std::string& projectId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, std::string("SELECT ") + recordingColumns +
                                      " FROM recordings WHERE project_id = ? AND deleted_at IS "
                                      "NULL ORDER BY created_at DESC, rowid DESC");
      query.bind(1, projectId);
      return readAll<Recording>(query, readRecording);
    });
  }

  std::optional<Recording> activeFor(const std::string& accountId) override {
    return database.run([&](SQLite::Database& db) -> std::optional<Recording> {
      SQLite::Statement query(
          db, std::string("SELECT ") + recordingColumns +
                  " FROM recordings WHERE status = 'uploading' AND deleted_at IS NULL AND "
                  "(live_operator_id = ?1 OR (live_operator_id IS NULL AND owner_id = ?1)) "
                  "ORDER BY updated_at DESC LIMIT 1");
      query.bind(1, accountId);
      if (!query.executeStep()) return std::nullopt;
      return readRecording(query);
    });
  }

  TranscriptSegment saveSegment(const std::string& recordingId,
                                TranscriptSegment segment) override {
    segment.createdAt = nowText();
    return database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      SQLite::Statement existing(db,
                                 "SELECT sequence, is_important FROM transcript_segments "
                                 "WHERE recording_id = ? AND segment_id = ?");
      existing.bind(1, recordingId);
      existing.bind(2, segment.segmentId);
      if (existing.executeStep()) {
        segment.sequence = existing.getColumn(0).getInt64();
        segment.important = existing.getColumn(1).getInt() != 0;
      } else {
        SQLite::Statement next(db,
                               "SELECT COALESCE(MAX(sequence) + 1, 0) FROM transcript_segments "
                               "WHERE recording_id = ?");
        next.bind(1, recordingId);
        next.executeStep();
        segment.sequence = next.getColumn(0).getInt64();
      }
      SQLite::Statement write(db, std::string("INSERT OR REPLACE INTO transcript_segments "
                                              "(recording_id, ") +
                                      segmentColumns + ") VALUES (?,?,?,?,?,?,?,?,?,?)");
      write.bind(1, recordingId);
      write.bind(2, std::int64_t{segment.sequence});
      write.bind(3, segment.segmentId);
      write.bind(4, segment.speaker);
      write.bind(5, segment.text);
      write.bind(6, segment.start);
      write.bind(7, segment.end);
      bindOptional(write, 8, segment.language);
      write.bind(9, segment.important ? 1 : 0);
      write.bind(10, segment.createdAt);
      write.exec();
      transaction.commit();
      return segment;
    });
  }

  std::vector<TranscriptSegment> segments(const std::string& recordingId, long long offset,
                                          long long limit) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, std::string("SELECT ") + segmentColumns +
                                      " FROM transcript_segments WHERE recording_id = ? "
                                      "ORDER BY sequence LIMIT ? OFFSET ?");
      query.bind(1, recordingId);
      query.bind(2, std::int64_t{limit});
      query.bind(3, std::int64_t{offset});
      return readAll<TranscriptSegment>(query, readSegment);
    });
  }

  std::vector<TranscriptSegment> segmentPage(const std::string& recordingId,
                                             const SegmentQuery& page) override {
    // Every filter is always in the statement; an unset one is bound to NULL and passes.
    const std::string cursorTest = page.newestFirst ? "sequence < ?2" : "sequence > ?2";
    auto rows = database.run([&](SQLite::Database& db) {
      SQLite::Statement query(
          db, std::string("SELECT ") + segmentColumns +
                  " FROM transcript_segments WHERE recording_id = ?1"
                  " AND (?2 IS NULL OR " +
                  cursorTest +
                  ")"
                  " AND (?3 = '' OR instr(lower(text), lower(?3)) > 0)"
                  " AND (?4 = '' OR speaker = ?4)"
                  " AND (?5 IS NULL OR sequence >= ?5) AND (?6 IS NULL OR sequence <= ?6)"
                  " AND (?7 IS NULL OR start_seconds >= ?7) AND (?8 IS NULL OR start_seconds <= ?8)"
                  " AND (?9 IS NULL OR julianday(created_at) >= julianday(?9))"
                  " AND (?10 IS NULL OR julianday(created_at) <= julianday(?10))"
                  " ORDER BY sequence " +
                  (page.newestFirst ? "DESC" : "ASC") + " LIMIT ?11");
      query.bind(1, recordingId);
      bindNumber(query, 2, page.cursor);
      query.bind(3, page.text);
      query.bind(4, page.speaker);
      bindNumber(query, 5, page.fromSequence);
      bindNumber(query, 6, page.toSequence);
      bindNumber(query, 7, page.fromSecond);
      bindNumber(query, 8, page.toSecond);
      bindOptional(query, 9, page.fromTime);
      bindOptional(query, 10, page.toTime);
      query.bind(11, std::int64_t{page.limit});
      return readAll<TranscriptSegment>(query, readSegment);
    });
    if (page.newestFirst) std::reverse(rows.begin(), rows.end());
    return rows;
  }

  std::vector<TranscriptSegment> importantSegments(const std::string& recordingId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, std::string("SELECT ") + segmentColumns +
                                      " FROM transcript_segments WHERE recording_id = ? "
                                      "AND is_important = 1 ORDER BY sequence");
      query.bind(1, recordingId);
      return readAll<TranscriptSegment>(query, readSegment);
    });
  }

  std::vector<std::pair<std::string, long long>> speakers(const std::string& recordingId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db,
                              "SELECT speaker, COUNT(*) FROM transcript_segments "
                              "WHERE recording_id = ? GROUP BY speaker ORDER BY speaker");
      query.bind(1, recordingId);
      return readAll<std::pair<std::string, long long>>(query, [](SQLite::Statement& row) {
        return std::pair(row.getColumn(0).getString(), row.getColumn(1).getInt64());
      });
    });
  }

  bool markImportant(const std::string& recordingId, long long sequence, bool important) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement change(db,
                               "UPDATE transcript_segments SET is_important = ? "
                               "WHERE recording_id = ? AND sequence = ?");
      change.bind(1, important ? 1 : 0);
      change.bind(2, recordingId);
      change.bind(3, std::int64_t{sequence});
      return change.exec() > 0;
    });
  }

  long long segmentCount(const std::string& recordingId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db,
                              "SELECT COUNT(*) FROM transcript_segments WHERE recording_id = ?");
      query.bind(1, recordingId);
      query.executeStep();
      return query.getColumn(0).getInt64();
    });
  }

  void addNote(RecordingNote& note) override {
    note.id = newId();
    note.createdAt = nowText();
    note.updatedAt = note.createdAt;
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db, std::string("INSERT INTO recording_notes (") + noteColumns +
                                       ") VALUES (?,?,?,?,?,?,?)");
      insert.bind(1, note.id);
      insert.bind(2, note.recordingId);
      insert.bind(3, note.authorId);
      insert.bind(4, note.content);
      bindNumber(insert, 5, note.elapsedSeconds);
      insert.bind(6, note.createdAt);
      insert.bind(7, note.updatedAt);
      insert.exec();
    });
  }

  std::vector<RecordingNote> notes(const std::string& recordingId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, std::string("SELECT ") + noteColumns +
                                      " FROM recording_notes WHERE recording_id = ? "
                                      "ORDER BY created_at, rowid");
      query.bind(1, recordingId);
      return readAll<RecordingNote>(query, readNote);
    });
  }

  std::optional<RecordingNote> findNote(const std::string& recordingId,
                                        const std::string& noteId) override {
    return database.run([&](SQLite::Database& db) -> std::optional<RecordingNote> {
      SQLite::Statement query(db, std::string("SELECT ") + noteColumns +
                                      " FROM recording_notes WHERE recording_id = ? AND id = ?");
      query.bind(1, recordingId);
      query.bind(2, noteId);
      if (!query.executeStep()) return std::nullopt;
      return readNote(query);
    });
  }

  void updateNote(RecordingNote& note) override {
    note.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      SQLite::Statement change(db,
                               "UPDATE recording_notes SET content = ?, elapsed_seconds = ?, "
                               "updated_at = ? WHERE id = ?");
      change.bind(1, note.content);
      bindNumber(change, 2, note.elapsedSeconds);
      change.bind(3, note.updatedAt);
      change.bind(4, note.id);
      change.exec();
    });
  }

  void removeNote(const std::string& noteId) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement remove(db, "DELETE FROM recording_notes WHERE id = ?");
      remove.bind(1, noteId);
      remove.exec();
    });
  }

  void addDocument(RecordingDocument& document) override {
    document.id = newId();
    document.createdAt = nowText();
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db, std::string("INSERT INTO recording_documents (") +
                                       documentColumns + ") VALUES (?,?,?,?,?,?,?)");
      insert.bind(1, document.id);
      insert.bind(2, document.recordingId);
      insert.bind(3, document.name);
      insert.bind(4, document.mime);
      insert.bind(5, document.storedFile);
      insert.bind(6, std::int64_t{document.sizeBytes});
      insert.bind(7, document.createdAt);
      insert.exec();
    });
  }

  std::vector<RecordingDocument> documents(const std::string& recordingId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, std::string("SELECT ") + documentColumns +
                                      " FROM recording_documents WHERE recording_id = ? "
                                      "ORDER BY created_at, rowid");
      query.bind(1, recordingId);
      return readAll<RecordingDocument>(query, readDocument);
    });
  }

  std::optional<RecordingDocument> removeDocument(const std::string& recordingId,
                                                  const std::string& documentId) override {
    return database.run([&](SQLite::Database& db) -> std::optional<RecordingDocument> {
      SQLite::Statement query(db,
                              std::string("SELECT ") + documentColumns +
                                  " FROM recording_documents WHERE recording_id = ? AND id = ?");
      query.bind(1, recordingId);
      query.bind(2, documentId);
      if (!query.executeStep()) return std::nullopt;
      auto document = readDocument(query);
      SQLite::Statement remove(db, "DELETE FROM recording_documents WHERE id = ?");
      remove.bind(1, documentId);
      remove.exec();
      return document;
    });
  }

 private:
  template <typename Number>
  static void bindNumber(SQLite::Statement& statement, int index,
                         const std::optional<Number>& value) {
    if (!value) {
      statement.bind(index);
    } else if constexpr (std::is_integral_v<Number>) {
      statement.bind(index, std::int64_t{*value});
    } else {
      statement.bind(index, *value);
    }
  }

  std::optional<Recording> findOne(const std::string& where, const std::string& value) {
    return database.run([&](SQLite::Database& db) -> std::optional<Recording> {
      SQLite::Statement query(db, std::string("SELECT ") + recordingColumns +
                                      " FROM recordings WHERE deleted_at IS NULL AND " + where);
      query.bind(1, value);
      if (!query.executeStep()) return std::nullopt;
      return readRecording(query);
    });
  }

  Database& database;
};

}  // namespace

std::unique_ptr<RecordingStore> sqliteRecordingStore(Database& database) {
  return std::make_unique<SqliteRecordingStore>(database);
}

}  // namespace tavrel::service
