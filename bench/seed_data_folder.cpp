// Fills a data folder for the REST benchmark through the service's own stores (never over
// HTTP): 200 projects, 5,000 meetings, 500,000 transcript rows and 1,000 notes for one user, with
// a colleague in every project. One project holds a fifth of the meetings, so its list pages and
// searches show how a big project reads. Each meeting's transcript is one transaction.
//   seed_data_folder DATA_FOLDER EMAIL
// The user is made when missing, with no usable password: start the service with --seed-user
// EMAIL:PASSWORD to sign in as it. Prints the ids the benchmark reads.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "service/auth/passwords.h"
#include "service/meetings/recording_store.h"
#include "service/projects/project_store.h"
#include "service/storage/accounts.h"
#include "service/storage/database.h"

namespace {

using namespace tavrel::service;

constexpr int projectCount = 200;
constexpr int meetingCount = 5000;
constexpr int bigProjectMeetings = 1000;
constexpr int segmentsPerMeeting = 100;
constexpr int meetingsPerNote = 5;

// Words of the transcripts: a few hundred common ones and rarer made-up names, so a search
// finds some meetings, not all.
std::vector<std::string> vocabulary() {
  std::vector<std::string> words = {
      "the",      "we",       "need",    "to",      "ship",     "release",  "budget",  "review",
      "customer", "feedback", "design",  "meeting", "schedule", "deadline", "team",    "plan",
      "update",   "project",  "issue",   "fix",     "test",     "deploy",   "server",  "client",
      "report",   "numbers",  "quarter", "sales",   "market",   "product",  "launch",  "risk",
      "question", "answer",   "agree",   "next",    "week",     "monday",   "friday",  "call",
      "email",    "contract", "legal",   "hiring",  "budget",   "invoice",  "summary", "notes",
      "action",   "item",     "owner",   "status",  "progress", "blocked",  "ready",   "done"};
  const char* syllables[] = {"ka", "lo", "mi", "ren", "tor", "vas", "quil", "zen", "pha", "dru"};
  for (const char* a : syllables) {
    for (const char* b : syllables) {
      for (const char* c : syllables) words.push_back(std::string(a) + b + c);
    }
  }
  return words;
}

Account ensureAccount(AccountStore& accounts, const std::string& email, const std::string& name) {
  if (auto found = accounts.findByEmail(email)) return *found;
  Account account;
  account.email = email;
  account.name = name;
  account.passwordHash = unusablePasswordHash(minimalPasswordCost());
  account.enabled = true;
  if (!accounts.create(account)) throw std::runtime_error("cannot create " + email);
  return *accounts.findByEmail(email);
}

std::string sentence(std::mt19937& random, const std::vector<std::string>& words) {
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::uniform_int_distribution<int> length(6, 16);
  std::string text;
  for (int i = length(random); i > 0; --i) {
    if (!text.empty()) text += ' ';
    text += words[pick(random)];
  }
  return text;
}

// The meeting's stored status and settings: most finished, some waiting, a few failed; every
// seventh is narrowed to the colleague alone.
void shape(Recording& recording, int index, const std::string& colleagueId) {
  recording.status = index % 10 == 0   ? MeetingStatus::pending
                     : index % 23 == 0 ? MeetingStatus::failed
                                       : MeetingStatus::done;
  recording.settings = {{"speech_languages", {"en"}}, {"meeting_mode", "owner_recording"}};
  if (index % 7 == 0) recording.settings["allowed_member_ids"] = {colleagueId};
  recording.durationSeconds = segmentsPerMeeting * 4.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: seed_data_folder DATA_FOLDER EMAIL\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const auto started = std::chrono::steady_clock::now();
  Database database(folder / "tavrel.db", builtInMigrations());
  auto accounts = sqliteAccountStore(database);
  auto projects = sqliteProjectStore(database);
  auto recordings = sqliteRecordingStore(database);
  const Account owner = ensureAccount(*accounts, argv[2], "Bench User");
  const Account colleague = ensureAccount(*accounts, "colleague@bench.local", "Bench Colleague");

  std::vector<std::string> projectIds;
  for (int i = 0; i < projectCount; ++i) {
    Project project;
    project.name = "Project " + std::to_string(i + 1);
    project.description = "Bench project " + std::to_string(i + 1);
    project.status = "planning";
    project.ownerId = owner.id;
    project.members = {{owner.id, "owner", {}}, {colleague.id, "member", {}}};
    projects->create(project);
    projectIds.push_back(project.id);
  }

  std::mt19937 random(24);
  const auto words = vocabulary();
  std::string bigMeeting;
  for (int i = 0; i < meetingCount; ++i) {
    Recording recording;
    recording.projectId = projectIds[i < bigProjectMeetings ? 0 : 1 + i % (projectCount - 1)];
    recording.ownerId = i % 3 == 0 ? colleague.id : owner.id;
    recording.name = "Meeting " + std::to_string(i + 1) + " about " + sentence(random, words);
    shape(recording, i, colleague.id);
    recordings->create(recording);
    if (i == 0) bigMeeting = recording.id;
    std::vector<TranscriptSegment> segments;
    for (int s = 0; s < segmentsPerMeeting; ++s) {
      TranscriptSegment segment;
      segment.segmentId = "seed-" + std::to_string(s);
      segment.speaker = "Speaker " + std::to_string(1 + s % 3);
      segment.text = sentence(random, words);
      segment.start = s * 4.0;
      segment.end = s * 4.0 + 3.5;
      segments.push_back(std::move(segment));
    }
    recordings->saveSegments(recording.id, std::move(segments));
    if (i % meetingsPerNote == 0) {
      RecordingNote note;
      note.recordingId = recording.id;
      note.authorId = owner.id;
      note.content = "Note: " + sentence(random, words);
      recordings->addNote(note);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("seeded %d projects, %d meetings, %d transcript rows, %d notes in %.1f s\n",
              projectCount, meetingCount, meetingCount * segmentsPerMeeting,
              meetingCount / meetingsPerNote, seconds);
  std::printf("big_project %s\nbig_meeting %s\n", projectIds[0].c_str(), bigMeeting.c_str());
  return 0;
}
