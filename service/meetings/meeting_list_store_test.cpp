// The SQLite store's meeting lists and searches on a temporary database with the real schema:
// pages and filters for each caller, the visibility in SQL held to the access rule's answers, and
// the indexed search held to the plain scan it replaces.

#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include "service/meetings/meeting_access.h"
#include "service/meetings/recording_store.h"
#include "service/storage/database.h"

namespace tavrel::service {
namespace {

using nlohmann::json;

// Today's search: the text anywhere, ASCII letters in any case.
bool containsAnyCase(std::string text, std::string needle) {
  const auto lower = [](std::string& value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) {
      return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
  };
  lower(text);
  lower(needle);
  return text.find(needle) != std::string::npos;
}

class MeetingListStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("meeting-list-" + std::to_string(::getpid()) + "-" + newId());
    std::filesystem::create_directories(folder);
    database = std::make_unique<Database>(folder / "test.db", builtInMigrations());
    database->run([](SQLite::Database& db) {
      db.exec(
          "INSERT INTO accounts (id, email, name, password_hash, created_at) VALUES "
          "('owner', 'o@x', 'Owner', '', '2026-01-01T00:00:00Z'), "
          "('admin', 'a@x', 'Admin', '', '2026-01-01T00:00:00Z'), "
          "('ann', 'n@x', 'Ann', '', '2026-01-01T00:00:00Z'), "
          "('bob', 'b@x', 'Bob', '', '2026-01-01T00:00:00Z');"
          "INSERT INTO projects (id, name, owner_id, created_at, updated_at) VALUES "
          "('project', 'Apollo', 'owner', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z'), "
          "('elsewhere', 'Other', 'owner', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z');");
    });
    store = sqliteRecordingStore(*database);
  }
  void TearDown() override {
    store.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  std::string add(const std::string& name, const std::string& owner, MeetingStatus status,
                  json settings = json::object(), const std::string& project = "project") {
    Recording recording;
    recording.projectId = project;
    recording.ownerId = owner;
    recording.name = name;
    recording.status = status;
    recording.settings = std::move(settings);
    store->create(recording);
    return recording.id;
  }

  void say(const std::string& recordingId, std::vector<std::string> lines) {
    std::vector<TranscriptSegment> segments;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      TranscriptSegment segment;
      segment.segmentId = "s" + std::to_string(i);
      segment.text = std::move(lines[i]);
      segments.push_back(std::move(segment));
    }
    store->saveSegments(recordingId, std::move(segments));
  }

  RecordingNote note(const std::string& recordingId, const std::string& content) {
    RecordingNote note;
    note.recordingId = recordingId;
    note.authorId = "owner";
    note.content = content;
    store->addNote(note);
    return note;
  }

  // The names on the page, in order, and the total.
  std::pair<std::vector<std::string>, long long> listed(const MeetingQuery& query) {
    const auto page = store->projectMeetings("project", query);
    std::vector<std::string> names;
    for (const auto& meeting : page.items) names.push_back(meeting.recording.name);
    return {names, page.total};
  }

  std::filesystem::path folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<RecordingStore> store;
};

// Proves the list pages in SQL, newest first, with its filters and each caller's visibility: the
// owner and admins see everything, a member what they made, what has no allowed list and what
// names them (bob is left out of two meetings narrowed to others).
TEST_F(MeetingListStoreTest, PagesFiltersAndVisibility) {
  add("Weekly sync", "owner", MeetingStatus::done);
  const auto budget =
      add("Budget review", "ann", MeetingStatus::pending, {{"allowed_member_ids", {"ann"}}});
  add("Roadmap", "bob", MeetingStatus::failed, {{"allowed_member_ids", {"ann"}}});
  const auto design =
      add("Design call", "owner", MeetingStatus::done, {{"allowed_member_ids", {"ann", "admin"}}});
  add("Retro", "owner", MeetingStatus::done, {{"allowed_member_ids", json::array()}});
  store->remove(add("Deleted budget", "owner", MeetingStatus::done));
  add("Budget elsewhere", "owner", MeetingStatus::done, json::object(), "elsewhere");
  say(budget, {"nothing here"});
  say(design, {"we talk about the budget", "and more"});
  note(design, "Launch plan");

  const auto as = [](const std::string& role, const std::string& account) {
    MeetingQuery query;
    query.visibility = meetingVisibility(role, account);
    return query;
  };
  struct Case {
    const char* what;
    MeetingQuery query;
    std::vector<std::string> names;
    long long total;
  };
  auto with = [](MeetingQuery query, auto change) {
    change(query);
    return query;
  };
  const std::vector<Case> cases = {
      {"the owner sees all, newest first",
       as("owner", "owner"),
       {"Retro", "Design call", "Roadmap", "Budget review", "Weekly sync"},
       5},
      {"an admin too",
       as("admin", "admin"),
       {"Retro", "Design call", "Roadmap", "Budget review", "Weekly sync"},
       5},
      {"ann: named or made by her, or open",
       as("member", "ann"),
       {"Retro", "Design call", "Roadmap", "Budget review", "Weekly sync"},
       5},
      {"bob: left out where the list names others, but sees what he made",
       as("member", "bob"),
       {"Retro", "Roadmap", "Weekly sync"},
       3},
      {"first page",
       with(as("owner", "owner"), [](MeetingQuery& q) { q.limit = 2; }),
       {"Retro", "Design call"},
       5},
      {"second page",
       with(as("owner", "owner"),
            [](MeetingQuery& q) {
              q.limit = 2;
              q.offset = 2;
            }),
       {"Roadmap", "Budget review"},
       5},
      {"a page past the end",
       with(as("owner", "owner"),
            [](MeetingQuery& q) {
              q.limit = 2;
              q.offset = 10;
            }),
       {},
       5},
      {"bob's second page",
       with(as("member", "bob"),
            [](MeetingQuery& q) {
              q.limit = 2;
              q.offset = 2;
            }),
       {"Weekly sync"},
       3},
      {"status",
       with(as("owner", "owner"), [](MeetingQuery& q) { q.statuses = {MeetingStatus::done}; }),
       {"Retro", "Design call", "Weekly sync"},
       3},
      {"two statuses",
       with(as("owner", "owner"),
            [](MeetingQuery& q) {
              q.statuses = {MeetingStatus::pending, MeetingStatus::failed};
            }),
       {"Roadmap", "Budget review"},
       2},
      {"creator",
       with(as("owner", "owner"), [](MeetingQuery& q) { q.createdBy = "ann"; }),
       {"Budget review"},
       1},
      {"search: name or transcript, any case",
       with(as("owner", "owner"), [](MeetingQuery& q) { q.text = "BUDGET"; }),
       {"Design call", "Budget review"},
       2},
      {"search for bob: the transcript's meeting is not his to see",
       with(as("member", "bob"), [](MeetingQuery& q) { q.text = "budget"; }),
       {},
       0},
      {"search in notes",
       with(as("member", "ann"), [](MeetingQuery& q) { q.text = "launch"; }),
       {"Design call"},
       1},
      {"search shorter than a trigram",
       with(as("owner", "owner"), [](MeetingQuery& q) { q.text = "ro"; }),
       {"Retro", "Roadmap"},
       2},
      {"search, status and page together",
       with(as("owner", "owner"),
            [](MeetingQuery& q) {
              q.text = "e";
              q.statuses = {MeetingStatus::done};
              q.limit = 1;
              q.offset = 1;
            }),
       {"Design call"},
       3},
  };
  for (const auto& c : cases) {
    const auto [names, total] = listed(c.query);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(total, c.total) << c.what;
  }
  const auto page = store->projectMeetings("project", as("owner", "owner"));
  ASSERT_EQ(page.items.size(), 5u);
  EXPECT_EQ(page.items[1].projectName, "Apollo");
  EXPECT_EQ(page.items[1].segmentCount, 2) << "read with the row, as the record shows it";
}

// Proves the store's SQL and the access rule agree on every shape a meeting's allowed list can
// take, stored settings that are not an object or not JSON included, for each role and creator.
TEST_F(MeetingListStoreTest, VisibilityAgreesWithTheAccessRule) {
  const std::vector<std::pair<const char*, std::string>> settings = {
      {"no list", R"({})"},
      {"empty list", R"({"allowed_member_ids":[]})"},
      {"list naming ann", R"({"allowed_member_ids":["ann"]})"},
      {"list naming bob", R"({"allowed_member_ids":["bob"]})"},
      {"list of a number", R"({"allowed_member_ids":[7]})"},
      {"list of an object", R"({"allowed_member_ids":[{"id":"ann"}]})"},
      {"not a list", R"({"allowed_member_ids":"ann"})"},
      {"null", R"({"allowed_member_ids":null})"},
      {"settings a list", R"(["ann"])"},
      {"settings not JSON", R"({"allowed_member_ids":["bob"])"},
  };
  std::map<std::string, const char*> shapes;
  for (const char* owner : {"owner", "ann"}) {
    for (const auto& [what, text] : settings) {
      const auto id = add(std::string(what) + " by " + owner, owner, MeetingStatus::done);
      database->run([&, &text = text](SQLite::Database& db) {
        SQLite::Statement change(db, "UPDATE recordings SET settings = ? WHERE id = ?");
        change.bind(1, text);
        change.bind(2, id);
        change.exec();
      });
      shapes[id] = what;
    }
  }
  for (const auto& [role, account] : std::vector<std::pair<std::string, std::string>>{
           {"owner", "owner"}, {"admin", "admin"}, {"member", "ann"}, {"member", "bob"}}) {
    MeetingQuery query;
    query.visibility = meetingVisibility(role, account);
    std::set<std::string> listedIds;
    for (const auto& meeting : store->projectMeetings("project", query).items) {
      listedIds.insert(meeting.recording.id);
    }
    for (const auto& [id, what] : shapes) {
      const auto recording = store->find(id);
      ASSERT_TRUE(recording);
      EXPECT_EQ(listedIds.count(id) == 1, canSeeMeeting(*recording, role, account))
          << what << " by " << recording->ownerId << ", seen by " << account;
    }
  }
}

// Proves the indexed search finds what today's scan finds (the text anywhere, ASCII in any case)
// in a meeting's transcript and across a project's meetings, that the index follows every
// change of a row or note, and that hostile text is only ever text.
TEST_F(MeetingListStoreTest, SearchFindsWhatTheScanFinds) {
  const std::vector<std::string> lines = {"The Budget is due on Friday",
                                          "budgeting takes time",
                                          "we ship the release",
                                          "Release notes: \"quoted\" words",
                                          "NEAR(a b) and OR and AND * ^",
                                          "café au lait",
                                          "a-b c:d {x} [y] (z)",
                                          "nothing",
                                          "the budget, again",
                                          "it's Bob's call"};
  const auto first = add("First", "owner", MeetingStatus::done);
  const auto second = add("Second", "owner", MeetingStatus::done);
  say(first, lines);
  say(second, {"another budget talk", "release day"});
  note(second, "Notes about lait and more");

  const std::vector<std::string> searches = {"budget",
                                             "BUDGET",
                                             "Budget is",
                                             "release",
                                             "elea",
                                             "get",
                                             "the",
                                             "he",
                                             "e",
                                             "\"quoted\"",
                                             "\"",
                                             "NEAR(a b)",
                                             "OR",
                                             "AND *",
                                             "*",
                                             "^",
                                             "a-b",
                                             "c:d",
                                             "{x}",
                                             "(z)",
                                             "it's",
                                             "'",
                                             "caf\xC3\xA9",
                                             "lait",
                                             "missing",
                                             std::string(5000, 'a'),
                                             std::string(600, '"'),
                                             "budget OR release",
                                             "-budget",
                                             "budget*"};
  for (const auto& search : searches) {
    SegmentQuery page;
    page.limit = 50;
    page.text = search;
    std::vector<long long> expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (containsAnyCase(lines[i], search)) expected.push_back(static_cast<long long>(i));
    }
    std::vector<long long> found;
    for (const auto& row : store->segmentPage(first, page)) found.push_back(row.sequence);
    EXPECT_EQ(found, expected) << "transcript search for " << search.substr(0, 40);

    MeetingQuery query;
    query.visibility = meetingVisibility("owner", "owner");
    query.text = search;
    std::set<std::string> expectedMeetings;
    if (std::any_of(lines.begin(), lines.end(),
                    [&](const std::string& line) { return containsAnyCase(line, search); }) ||
        containsAnyCase("First", search)) {
      expectedMeetings.insert(first);
    }
    for (const char* text :
         {"another budget talk", "release day", "Notes about lait and more", "Second"}) {
      if (containsAnyCase(text, search)) expectedMeetings.insert(second);
    }
    std::set<std::string> foundMeetings;
    for (const auto& meeting : store->projectMeetings("project", query).items) {
      foundMeetings.insert(meeting.recording.id);
    }
    EXPECT_EQ(foundMeetings, expectedMeetings) << "meeting search for " << search.substr(0, 40);
  }

  const auto meetingsFound = [&](const std::string& text) {
    MeetingQuery query;
    query.visibility = meetingVisibility("owner", "owner");
    query.text = text;
    return store->projectMeetings("project", query).total;
  };
  TranscriptSegment changed;
  changed.segmentId = "s0";
  changed.text = "rewritten words";
  store->saveSegment(second, changed);
  EXPECT_EQ(meetingsFound("another"), 0) << "a row changed in place leaves the index";
  EXPECT_EQ(meetingsFound("rewritten"), 1);
  auto written = note(first, "zebra crossing");
  EXPECT_EQ(meetingsFound("zebra"), 1);
  written.content = "giraffe";
  store->updateNote(written);
  EXPECT_EQ(meetingsFound("zebra"), 0) << "an edited note leaves its old text";
  EXPECT_EQ(meetingsFound("giraffe"), 1);
  store->removeNote(written.id);
  EXPECT_EQ(meetingsFound("giraffe"), 0) << "a removed note leaves the index";

  // The newest meeting's rowid goes to the next one made once its row is gone for good.
  database->run([&](SQLite::Database& db) {
    SQLite::Statement gone(db, "DELETE FROM recordings WHERE id = ?");
    gone.bind(1, second);
    gone.exec();
  });
  add("Fresh", "owner", MeetingStatus::done);
  EXPECT_EQ(meetingsFound("rewritten"), 0) << "a deleted meeting's rows leave the index with it";
}

}  // namespace
}  // namespace tavrel::service
