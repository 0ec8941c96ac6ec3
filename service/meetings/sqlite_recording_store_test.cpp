// The SQLite meeting store on a temporary database with the real schema.

#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <filesystem>

#include <unistd.h>

#include "service/meetings/recording_store.h"
#include "service/storage/database.h"

namespace tavrel::service {
namespace {

class RecordingStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("recording-store-" + std::to_string(::getpid()) + "-" + newId());
    std::filesystem::create_directories(folder);
    database = std::make_unique<Database>(folder / "test.db", builtInMigrations());
    database->run([](SQLite::Database& db) {
      db.exec(
          "INSERT INTO accounts (id, email, name, password_hash, created_at) VALUES "
          "('owner', 'o@x', 'Owner', '', '2026-01-01T00:00:00Z'), "
          "('other', 'p@x', 'Other', '', '2026-01-01T00:00:00Z');"
          "INSERT INTO projects (id, name, owner_id, created_at, updated_at) VALUES "
          "('project', 'P', 'owner', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z');");
    });
    store = sqliteRecordingStore(*database);
  }
  void TearDown() override {
    store.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  Recording newRecording(const std::string& name = "Weekly") {
    Recording recording;
    recording.projectId = "project";
    recording.ownerId = "owner";
    recording.name = name;
    store->create(recording);
    return recording;
  }

  // Stores segments "s0".."s{count-1}" with speakers alternating A and B, one second apart.
  void addSegments(const std::string& recordingId, int count) {
    for (int i = 0; i < count; ++i) {
      TranscriptSegment segment;
      segment.segmentId = "s" + std::to_string(i);
      segment.speaker = i % 2 == 0 ? "A" : "B";
      segment.text = i == 7 ? "The Budget is due" : "line " + std::to_string(i);
      segment.start = i;
      segment.end = i + 0.5;
      store->saveSegment(recordingId, segment);
    }
  }

  static std::vector<long long> sequencesOf(const std::vector<TranscriptSegment>& rows) {
    std::vector<long long> sequences;
    for (const auto& row : rows) sequences.push_back(row.sequence);
    return sequences;
  }

  std::filesystem::path folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<RecordingStore> store;
};

// Every field a change writes reads back; a removed meeting is no longer found.
TEST_F(RecordingStoreTest, RecordingRoundTripsAndRemoves) {
  Recording recording = newRecording();
  ASSERT_EQ(recording.id.size(), 32u);
  ASSERT_TRUE(store->change(recording.id, RecordingChange()
                                              .status(MeetingStatus::live)
                                              .settings({{"speech_languages", {"en"}}})
                                              .liveSession("session", std::nullopt)
                                              .liveOperatorId("other")
                                              .durationSeconds(12.5)
                                              .errorCode(532)
                                              .summary({{"text", "S"}, {"language", "en"}})
                                              .share("token", true, false)
                                              .endedAt("2026-01-02T00:00:00Z")));

  const auto found = store->find(recording.id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->status, MeetingStatus::live);
  EXPECT_EQ(found->settings["speech_languages"][0], "en");
  EXPECT_EQ(found->liveSessionId, "session");
  EXPECT_EQ(found->liveOperatorId, "other");
  EXPECT_FALSE(found->liveClientId);
  EXPECT_DOUBLE_EQ(found->durationSeconds, 12.5);
  EXPECT_EQ(found->errorCode, 532);
  EXPECT_EQ(found->summary["text"], "S");
  EXPECT_TRUE(found->shareEnabled);
  EXPECT_EQ(found->endedAt, "2026-01-02T00:00:00Z");
  EXPECT_EQ(store->findByShareToken("token")->id, recording.id);
  EXPECT_EQ(store->activeFor("other")->id, recording.id);
  EXPECT_FALSE(store->activeFor("owner")) << "someone else operates it";
  EXPECT_EQ(store->liveMeetings().size(), 1u);

  store->remove(recording.id);
  EXPECT_FALSE(store->find(recording.id));
  EXPECT_FALSE(store->findByShareToken("token"));
  EXPECT_TRUE(store->projectMeetings("project", {}).items.empty());
  EXPECT_FALSE(store->change(recording.id, RecordingChange().name("gone")))
      << "a removed meeting takes no changes";
}

// Writers that change different columns never undo each other: a rename or a diagnostics report
// that was read before the owner went live leaves the live status, and a change bound to the
// statuses it may leave is refused from any other.
TEST_F(RecordingStoreTest, ChangesLeaveTheRestAlone) {
  const Recording readBeforeJoin = newRecording();
  ASSERT_TRUE(store->change(readBeforeJoin.id, RecordingChange().status(MeetingStatus::live)));
  ASSERT_TRUE(store->change(readBeforeJoin.id, RecordingChange().name("Renamed")));
  store->updateDiagnostics(readBeforeJoin.id, {{"capture_trace", {{"steps", {"started"}}}}});
  auto found = store->find(readBeforeJoin.id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->status, MeetingStatus::live);
  EXPECT_EQ(found->name, "Renamed");
  EXPECT_EQ(found->diagnostics["capture_trace"]["steps"][0], "started");

  const struct {
    const char* what;
    std::initializer_list<MeetingStatus> from;
    bool written;
  } cases[] = {
      {"from a status it may leave", {MeetingStatus::pending, MeetingStatus::live}, true},
      {"from no status it may leave", {MeetingStatus::done, MeetingStatus::failed}, false},
      {"from any status", {}, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(store->change(readBeforeJoin.id, RecordingChange().status(MeetingStatus::live)));
    EXPECT_EQ(
        store->change(readBeforeJoin.id, RecordingChange().status(MeetingStatus::done), c.from),
        c.written)
        << c.what;
    EXPECT_EQ(store->find(readBeforeJoin.id)->status,
              c.written ? MeetingStatus::done : MeetingStatus::live)
        << c.what;
  }
}

// Sequences count from 0; a segment saved again under its id keeps its sequence and mark.
TEST_F(RecordingStoreTest, SegmentsKeepTheirSequence) {
  const auto recording = newRecording();
  addSegments(recording.id, 3);
  EXPECT_EQ(sequencesOf(store->segments(recording.id, 0, 10)), (std::vector<long long>{0, 1, 2}));
  ASSERT_TRUE(store->markImportant(recording.id, 1, true));
  EXPECT_FALSE(store->markImportant(recording.id, 9, true));

  TranscriptSegment again;
  again.segmentId = "s1";
  again.speaker = "B";
  again.text = "corrected";
  const auto saved = store->saveSegment(recording.id, again);
  EXPECT_EQ(saved.sequence, 1);
  EXPECT_TRUE(saved.important);
  EXPECT_EQ(store->segmentCount(recording.id), 3);
  EXPECT_EQ(store->segments(recording.id, 1, 1).at(0).text, "corrected");
  EXPECT_EQ(sequencesOf(store->importantSegments(recording.id)), (std::vector<long long>{1}));
  EXPECT_EQ(store->speakers(recording.id),
            (std::vector<std::pair<std::string, long long>>{{"A", 2}, {"B", 1}}));
}

// Pages walk both ways from a cursor and apply every filter; rows come back oldest first.
TEST_F(RecordingStoreTest, PagesWalkBothWaysWithFilters) {
  const auto recording = newRecording();
  addSegments(recording.id, 12);
  struct Case {
    const char* what;
    SegmentQuery query;
    std::vector<long long> expected;
  };
  auto query = [](auto change) {
    SegmentQuery page;
    page.limit = 3;
    change(page);
    return page;
  };
  const std::vector<Case> cases = {
      {"first page oldest first", query([](SegmentQuery&) {}), {0, 1, 2}},
      {"after a cursor", query([](SegmentQuery& q) { q.cursor = 2; }), {3, 4, 5}},
      {"newest first", query([](SegmentQuery& q) { q.newestFirst = true; }), {9, 10, 11}},
      {"before a cursor",
       query([](SegmentQuery& q) {
         q.newestFirst = true;
         q.cursor = 9;
       }),
       {6, 7, 8}},
      {"last short page", query([](SegmentQuery& q) { q.cursor = 9; }), {10, 11}},
      {"text in any case", query([](SegmentQuery& q) { q.text = "budget"; }), {7}},
      {"speaker", query([](SegmentQuery& q) { q.speaker = "B"; }), {1, 3, 5}},
      {"sequence range",
       query([](SegmentQuery& q) {
         q.fromSequence = 4;
         q.toSequence = 5;
       }),
       {4, 5}},
      {"seconds range",
       query([](SegmentQuery& q) {
         q.fromSecond = 10.0;
         q.limit = 50;
       }),
       {10, 11}},
      {"time range", query([](SegmentQuery& q) { q.toTime = "2000-01-01T00:00:00.000Z"; }), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sequencesOf(store->segmentPage(recording.id, c.query)), c.expected) << c.what;
  }
}

// Notes and documents are added, listed in order, changed and removed within their meeting.
TEST_F(RecordingStoreTest, NotesAndDocuments) {
  const auto recording = newRecording();
  const auto other = newRecording("Other");
  RecordingNote note;
  note.recordingId = recording.id;
  note.authorId = "owner";
  note.content = "first";
  note.elapsedSeconds = 4.0;
  store->addNote(note);
  RecordingNote second = note;
  second.authorId = "other";
  second.elapsedSeconds.reset();
  store->addNote(second);
  ASSERT_EQ(store->notes(recording.id).size(), 2u);
  EXPECT_EQ(store->notes(recording.id)[0].elapsedSeconds, 4.0);
  EXPECT_FALSE(store->notes(recording.id)[1].elapsedSeconds);
  EXPECT_FALSE(store->findNote(other.id, note.id)) << "a note is found only in its meeting";

  note.content = "edited";
  store->updateNote(note);
  EXPECT_EQ(store->findNote(recording.id, note.id)->content, "edited");
  store->removeNote(note.id);
  EXPECT_EQ(store->notes(recording.id).size(), 1u);

  RecordingDocument document;
  document.recordingId = recording.id;
  document.name = "a.txt";
  document.storedFile = "f1";
  store->addDocument(document);
  EXPECT_EQ(store->documents(recording.id).at(0).storedFile, "f1");
  EXPECT_FALSE(store->removeDocument(other.id, document.id));
  EXPECT_EQ(store->removeDocument(recording.id, document.id)->storedFile, "f1");
  EXPECT_TRUE(store->documents(recording.id).empty());
}

}  // namespace
}  // namespace tavrel::service
