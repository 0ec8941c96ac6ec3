#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cstdint>
#include <tuple>

#include "service/meetings/recording_store.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"
#include "service/storage/text_search.h"

namespace tavrel::service {
namespace {

using nlohmann::json;

constexpr const char* recordingColumns =
    "id, project_id, owner_id, name, status, settings, live_session_id, live_client_id, "
    "live_operator_id, duration_seconds, error_code, auto_finalized_reason, audio_file, summary, "
    "share_token, share_enabled, share_auto_accept, diagnostics, created_at, updated_at, "
    "started_at, ended_at";

constexpr int recordingColumnCount = 22;

// The meeting visibility of `MeetingVisibility` over `recordings r`, its account bound to ?2 and
// `everyMeeting` to ?3. Settings that are not JSON read as none, as `readRecording` reads them.
constexpr const char* visibleCondition =
    "(?3 = 1 OR r.owner_id = ?2 OR CASE WHEN json_valid(r.settings) THEN json_type(r.settings, "
    "'$.allowed_member_ids') IS NOT 'array' "
    "OR json_array_length(r.settings, '$.allowed_member_ids') = 0 "
    "OR EXISTS (SELECT 1 FROM json_each(r.settings, '$.allowed_member_ids') a "
    "WHERE a.type = 'text' AND a.value = ?2) ELSE 1 END)";

// A meeting one of whose transcript rows or notes holds the text: its phrase bound to ?5 looked
// up in the trigram indexes, or the text bound to ?4 scanned for when it is too short for them.
constexpr const char* indexedTextCondition =
    "r.rowid IN (SELECT DISTINCT rowid >> 24 FROM transcript_search WHERE transcript_search MATCH "
    "?5) OR r.id IN (SELECT n.recording_id FROM note_search g JOIN recording_notes n ON "
    "n.rowid = g.rowid WHERE note_search MATCH ?5)";
constexpr const char* scannedTextCondition =
    "EXISTS (SELECT 1 FROM transcript_segments s WHERE s.recording_id = r.id AND "
    "instr(lower(s.text), lower(?4)) > 0) OR EXISTS (SELECT 1 FROM recording_notes n WHERE "
    "n.recording_id = r.id AND instr(lower(n.content), lower(?4)) > 0)";

// A row of the meeting bound to ?1 holding the phrase bound to ?12, read from the meeting's own
// range of keys in the index, so the search costs what the meeting holds, not what the whole
// folder does.
constexpr const char* meetingIndexedTextCondition =
    "sequence IN (SELECT f.rowid - k.base FROM transcript_search f, (SELECT rowid << 24 AS base "
    "FROM recordings WHERE id = ?1) k WHERE transcript_search MATCH ?12 AND f.rowid >= k.base "
    "AND f.rowid < k.base + (1 << 24))";

constexpr const char* segmentColumns =
    "sequence, segment_id, speaker, text, start_seconds, end_seconds, language, is_important, "
    "created_at";

constexpr const char* noteColumns =
    "id, recording_id, author_id, content, elapsed_seconds, created_at, updated_at";

constexpr const char* documentColumns =
    "id, recording_id, name, mime, stored_file, size_bytes, created_at";

Recording readRecording(SQLite::Statement& row) {
  Recording recording;
  recording.id = row.getColumn(0).getString();
  recording.projectId = row.getColumn(1).getString();
  recording.ownerId = row.getColumn(2).getString();
  recording.name = row.getColumn(3).getString();
  recording.status = statusFromText(row.getColumn(4).getString()).value_or(MeetingStatus::pending);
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
  bindValues(statement, recording.id, recording.projectId, recording.ownerId, recording.name,
             std::string(statusText(recording.status)), recording.settings.dump(),
             recording.liveSessionId, recording.liveClientId, recording.liveOperatorId,
             recording.durationSeconds, recording.errorCode, recording.autoFinalizedReason,
             recording.audioFile, recording.summary, recording.shareToken, recording.shareEnabled,
             recording.shareAutoAccept, recording.diagnostics.dump(), recording.createdAt,
             recording.updatedAt, recording.startedAt, recording.endedAt);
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

class SqliteRecordingStore final : public RecordingStore {
 public:
  explicit SqliteRecordingStore(Database& db) : database(db) {}

  void create(Recording& recording, std::vector<RecordingDocument> documents) override {
    recording.id = newId();
    recording.createdAt = nowText();
    recording.updatedAt = recording.createdAt;
    database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      SQLite::Statement insert(db, std::string("INSERT INTO recordings (") + recordingColumns +
                                       ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
      bindRecording(insert, recording);
      insert.exec();
      for (auto& document : documents) {
        document.recordingId = recording.id;
        insertDocument(db, document);
      }
      transaction.commit();
    });
  }

  std::optional<Recording> find(const std::string& id) override { return findOne("id = ?", id); }

  std::optional<Recording> findByShareToken(const std::string& token) override {
    return findOne("share_token = ?", token);
  }

  bool change(const std::string& id, const RecordingChange& change,
              std::initializer_list<MeetingStatus> from) override {
    // Column names come from RecordingChange's own constants; every value is bound.
    std::string sql = "UPDATE recordings SET updated_at = ?";
    for (const auto& [column, value] : change.columns()) sql += std::string(", ") + column + " = ?";
    sql += " WHERE id = ? AND deleted_at IS NULL";
    if (from.size() > 0) {
      sql += " AND status IN (";
      for (std::size_t i = 0; i < from.size(); ++i) sql += i == 0 ? "?" : ", ?";
      sql += ")";
    }
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement statement(db, sql);
      int index = 0;
      statement.bind(++index, nowText());
      for (const auto& [column, value] : change.columns()) {
        using Kind = RecordingChange::Value::Kind;
        switch (value.kind) {
          case Kind::null:
            statement.bind(++index);
            break;
          case Kind::text:
            statement.bind(++index, value.text);
            break;
          case Kind::real:
            statement.bind(++index, value.real);
            break;
          case Kind::integer:
            statement.bind(++index, std::int64_t{value.integer});
            break;
        }
      }
      statement.bind(++index, id);
      for (const MeetingStatus status : from)
        statement.bind(++index, std::string(statusText(status)));
      return statement.exec() > 0;
    });
  }

  void updateDiagnostics(const std::string& id, const nlohmann::json& diagnostics) override {
    database.run([&](SQLite::Database& db) {
      execute(db, "UPDATE recordings SET diagnostics = ? WHERE id = ?", diagnostics.dump(), id);
    });
  }

  void remove(const std::string& id) override {
    database.run([&](SQLite::Database& db) {
      execute(db, "UPDATE recordings SET deleted_at = ? WHERE id = ?", nowText(), id);
    });
  }

  MeetingPage projectMeetings(const std::string& projectId, const MeetingQuery& query) override {
    const auto phrase = trigramPhrase(query.text);
    // Every filter is always in the statement; an unset one is bound to '' and passes.
    const std::string where = std::string(" FROM recordings r WHERE r.project_id = ?1 AND ") +
                              "r.deleted_at IS NULL AND " + visibleCondition +
                              " AND (?4 = '' OR instr(lower(r.name), lower(?4)) > 0 OR " +
                              (phrase ? indexedTextCondition : scannedTextCondition) +
                              ") AND (?6 = '' OR r.owner_id = ?6)"
                              " AND (?7 = '[]' OR r.status IN (SELECT value FROM json_each(?7)))";
    json statuses = json::array();
    for (const MeetingStatus status : query.statuses) statuses.push_back(statusText(status));
    const auto bind = [&](SQLite::Statement& statement) {
      bindValues(statement, projectId, query.visibility.accountId, query.visibility.everyMeeting,
                 query.text, phrase, query.createdBy, statuses.dump());
    };
    return database.read([&](SQLite::Database& db) {
      // The meetings that pass are found once, for the page and for the total; only the page's
      // rows are read whole.
      MeetingPage page;
      SQLite::Statement rows(
          db, std::string("WITH matched AS MATERIALIZED (SELECT r.rowid AS row, r.created_at AS "
                          "created") +
                  where +
                  "), page AS MATERIALIZED (SELECT row FROM matched ORDER BY created DESC, row "
                  "DESC LIMIT ?8 OFFSET ?9) SELECT " +
                  recordingColumns +
                  ", (SELECT name FROM projects WHERE id = r.project_id), (SELECT count(*) FROM "
                  "transcript_segments s WHERE s.recording_id = r.id), (SELECT count(*) FROM "
                  "matched) FROM page JOIN recordings r ON r.rowid = page.row ORDER BY "
                  "r.created_at DESC, r.rowid DESC");
      bind(rows);
      rows.bind(8, query.limit ? std::int64_t{*query.limit} : std::int64_t{-1});
      rows.bind(9, std::int64_t{query.offset});
      while (rows.executeStep()) {
        const int extra = recordingColumnCount;
        page.items.push_back({readRecording(rows),
                              optionalColumn(rows.getColumn(extra)).value_or(""),
                              rows.getColumn(extra + 1).getInt64()});
        page.total = rows.getColumn(extra + 2).getInt64();
      }
      if (page.items.empty() && query.offset > 0) {
        SQLite::Statement total(db, "SELECT count(*)" + where);
        bind(total);
        total.executeStep();
        page.total = total.getColumn(0).getInt64();
      }
      return page;
    });
  }

  std::optional<Recording> activeFor(const std::string& accountId) override {
    return database.run([&](SQLite::Database& db) {
      return readRow(db,
                     std::string("SELECT ") + recordingColumns +
                         " FROM recordings WHERE status = 'uploading' AND deleted_at IS NULL AND "
                         "(live_operator_id = ?1 OR (live_operator_id IS NULL AND owner_id = ?1)) "
                         "ORDER BY updated_at DESC LIMIT 1",
                     readRecording, accountId);
    });
  }

  std::vector<Recording> liveMeetings() override {
    return database.run([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + recordingColumns +
                          " FROM recordings WHERE status = 'uploading' AND deleted_at IS NULL",
                      readRecording);
    });
  }

  TranscriptSegment saveSegment(const std::string& recordingId,
                                TranscriptSegment segment) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      storeSegment(db, recordingId, segment);
      transaction.commit();
      return segment;
    });
  }

  void saveSegments(const std::string& recordingId,
                    std::vector<TranscriptSegment> segments) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Transaction transaction(db);
      for (auto& segment : segments) storeSegment(db, recordingId, segment);
      transaction.commit();
    });
  }

  std::vector<TranscriptSegment> segments(const std::string& recordingId, long long offset,
                                          long long limit) override {
    return database.read([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + segmentColumns +
                          " FROM transcript_segments WHERE recording_id = ? ORDER BY sequence "
                          "LIMIT ? OFFSET ?",
                      readSegment, recordingId, limit, offset);
    });
  }

  std::vector<TranscriptSegment> segmentPage(const std::string& recordingId,
                                             const SegmentQuery& page) override {
    // Every filter is always in the statement; an unset one is bound to NULL and passes.
    const std::string cursorTest = page.newestFirst ? "sequence < ?2" : "sequence > ?2";
    const auto phrase = trigramPhrase(page.text);
    // ?12: the phrase the index looks up, or the text scanned for when it is too short for it.
    const std::string textTest =
        phrase ? meetingIndexedTextCondition : "instr(lower(text), lower(?12)) > 0";
    auto rows = database.read([&](SQLite::Database& db) {
      return readRows(
          db,
          std::string("SELECT ") + segmentColumns +
              " FROM transcript_segments WHERE recording_id = ?1"
              " AND (?2 IS NULL OR " +
              cursorTest +
              ")"
              " AND (?3 = '' OR " +
              textTest +
              ")"
              " AND (?4 = '' OR speaker = ?4)"
              " AND (?5 IS NULL OR sequence >= ?5) AND (?6 IS NULL OR sequence <= ?6)"
              " AND (?7 IS NULL OR start_seconds >= ?7) AND (?8 IS NULL OR start_seconds <= ?8)"
              " AND (?9 IS NULL OR julianday(created_at) >= julianday(?9))"
              " AND (?10 IS NULL OR julianday(created_at) <= julianday(?10))"
              " ORDER BY sequence " +
              (page.newestFirst ? "DESC" : "ASC") + " LIMIT ?11",
          readSegment, recordingId, page.cursor, page.text, page.speaker, page.fromSequence,
          page.toSequence, page.fromSecond, page.toSecond, page.fromTime, page.toTime, page.limit,
          phrase.value_or(page.text));
    });
    if (page.newestFirst) std::reverse(rows.begin(), rows.end());
    return rows;
  }

  std::vector<TranscriptSegment> importantSegments(const std::string& recordingId) override {
    return database.read([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + segmentColumns +
                          " FROM transcript_segments WHERE recording_id = ? AND is_important = 1 "
                          "ORDER BY sequence",
                      readSegment, recordingId);
    });
  }

  std::vector<std::pair<std::string, long long>> speakers(const std::string& recordingId) override {
    return database.read([&](SQLite::Database& db) {
      return readRows(
          db,
          "SELECT speaker, COUNT(*) FROM transcript_segments WHERE recording_id = ? GROUP BY "
          "speaker ORDER BY speaker",
          [](SQLite::Statement& row) {
            return std::pair(row.getColumn(0).getString(),
                             static_cast<long long>(row.getColumn(1).getInt64()));
          },
          recordingId);
    });
  }

  bool markImportant(const std::string& recordingId, long long sequence, bool important) override {
    return database.run([&](SQLite::Database& db) {
      return execute(db,
                     "UPDATE transcript_segments SET is_important = ? WHERE recording_id = ? AND "
                     "sequence = ?",
                     important, recordingId, sequence) > 0;
    });
  }

  long long segmentCount(const std::string& recordingId) override {
    return database.read([&](SQLite::Database& db) {
      return count(db, "SELECT COUNT(*) FROM transcript_segments WHERE recording_id = ?",
                   recordingId);
    });
  }

  void addNote(RecordingNote& note) override {
    note.id = newId();
    note.createdAt = nowText();
    note.updatedAt = note.createdAt;
    database.run([&](SQLite::Database& db) {
      execute(
          db,
          std::string("INSERT INTO recording_notes (") + noteColumns + ") VALUES (?,?,?,?,?,?,?)",
          note.id, note.recordingId, note.authorId, note.content, note.elapsedSeconds,
          note.createdAt, note.updatedAt);
    });
  }

  std::vector<RecordingNote> notes(const std::string& recordingId) override {
    return database.read([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + noteColumns +
                          " FROM recording_notes WHERE recording_id = ? ORDER BY created_at, rowid",
                      readNote, recordingId);
    });
  }

  std::optional<RecordingNote> findNote(const std::string& recordingId,
                                        const std::string& noteId) override {
    return database.run([&](SQLite::Database& db) {
      return readRow(db,
                     std::string("SELECT ") + noteColumns +
                         " FROM recording_notes WHERE recording_id = ? AND id = ?",
                     readNote, recordingId, noteId);
    });
  }

  void updateNote(RecordingNote& note) override {
    note.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE recording_notes SET content = ?, elapsed_seconds = ?, updated_at = ? WHERE "
              "id = ?",
              note.content, note.elapsedSeconds, note.updatedAt, note.id);
    });
  }

  void removeNote(const std::string& noteId) override {
    database.run([&](SQLite::Database& db) {
      execute(db, "DELETE FROM recording_notes WHERE id = ?", noteId);
    });
  }

  void addDocument(RecordingDocument& document) override {
    database.run([&](SQLite::Database& db) { insertDocument(db, document); });
  }

  std::vector<RecordingDocument> documents(const std::string& recordingId) override {
    return database.read([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + documentColumns +
                          " FROM recording_documents WHERE recording_id = ? ORDER BY created_at, "
                          "rowid",
                      readDocument, recordingId);
    });
  }

  std::optional<RecordingDocument> removeDocument(const std::string& recordingId,
                                                  const std::string& documentId) override {
    return database.run([&](SQLite::Database& db) {
      auto document = readRow(db,
                              std::string("SELECT ") + documentColumns +
                                  " FROM recording_documents WHERE recording_id = ? AND id = ?",
                              readDocument, recordingId, documentId);
      if (document) execute(db, "DELETE FROM recording_documents WHERE id = ?", documentId);
      return document;
    });
  }

 private:
  // Adds the segment, or changes the one with its id in place (a REPLACE would delete the row
  // without its trigger, leaving its text in the search index).
  static void storeSegment(SQLite::Database& db, const std::string& recordingId,
                           TranscriptSegment& segment) {
    segment.createdAt = nowText();
    const auto existing = readRow(
        db,
        "SELECT sequence, is_important FROM transcript_segments WHERE recording_id = ? AND "
        "segment_id = ?",
        [](SQLite::Statement& row) {
          return std::pair(row.getColumn(0).getInt64(), row.getColumn(1).getInt() != 0);
        },
        recordingId, segment.segmentId);
    if (existing) {
      std::tie(segment.sequence, segment.important) = *existing;
      execute(db,
              "UPDATE transcript_segments SET speaker = ?, text = ?, start_seconds = ?, "
              "end_seconds = ?, language = ?, created_at = ? WHERE recording_id = ? AND "
              "sequence = ?",
              segment.speaker, segment.text, segment.start, segment.end, segment.language,
              segment.createdAt, recordingId, segment.sequence);
      return;
    }
    segment.sequence = count(db,
                             "SELECT COALESCE(MAX(sequence) + 1, 0) FROM transcript_segments "
                             "WHERE recording_id = ?",
                             recordingId);
    execute(db,
            std::string("INSERT INTO transcript_segments (recording_id, ") + segmentColumns +
                ") VALUES (?,?,?,?,?,?,?,?,?,?)",
            recordingId, segment.sequence, segment.segmentId, segment.speaker, segment.text,
            segment.start, segment.end, segment.language, segment.important, segment.createdAt);
  }

  static void insertDocument(SQLite::Database& db, RecordingDocument& document) {
    document.id = newId();
    document.createdAt = nowText();
    execute(db,
            std::string("INSERT INTO recording_documents (") + documentColumns +
                ") VALUES (?,?,?,?,?,?,?)",
            document.id, document.recordingId, document.name, document.mime, document.storedFile,
            document.sizeBytes, document.createdAt);
  }

  // The single number `sql` selects.
  template <typename... Values>
  static long long count(SQLite::Database& db, const std::string& sql, const Values&... values) {
    return *readRow(
        db, sql, [](SQLite::Statement& row) -> long long { return row.getColumn(0).getInt64(); },
        values...);
  }

  std::optional<Recording> findOne(const std::string& where, const std::string& value) {
    return database.read([&](SQLite::Database& db) {
      return readRow(db,
                     std::string("SELECT ") + recordingColumns +
                         " FROM recordings WHERE deleted_at IS NULL AND " + where,
                     readRecording, value);
    });
  }

  Database& database;
};

}  // namespace

std::unique_ptr<RecordingStore> sqliteRecordingStore(Database& database) {
  return std::make_unique<SqliteRecordingStore>(database);
}

}  // namespace tavrel::service
