// Each step of a meeting's life from each status, on the real SQLite stores: where the meeting
// ends up, what is stored with it, who is told, and whether an attached live session is ended.

#include "service/meetings/meeting_lifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include "service/storage/database.h"

namespace tavrel::service {
namespace {

// The stores a ServiceContext holds, on a temporary database.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("meeting-lifecycle-" + std::to_string(::getpid()) + "-" + newId());
    std::filesystem::create_directories(folder);
    database = std::make_unique<Database>(folder / "test.db", builtInMigrations());
    accounts = sqliteAccountStore(*database);
    refreshTokens = sqliteRefreshTokenStore(*database);
    accessTokens = std::make_unique<AccessTokens>(loadOrCreateSigningKey(folder / "key"), 60);
    notifications = sqliteNotificationStore(*database);
    projects = sqliteProjectStore(*database);
    history = sqliteProjectHistory(*database);
    recordings = sqliteRecordingStore(*database);
    participants = sqliteParticipantStore(*database);
    templates = sqliteSummaryTemplateStore(*database);
    documents = sqliteProjectDocumentStore(*database);
    ingestion = std::make_unique<DocumentIngestion>(*documents, folder / "documents");
    context = std::make_unique<ServiceContext>(
        ServiceContext{folder, *database, *accounts, *refreshTokens, *accessTokens, throttle,
                       minimalPasswordCost(), *notifications, *projects, *history, *recordings,
                       *participants, *templates, accessChanges, endings, *documents, *ingestion});
    endings.listen([this](const std::string& id) { endedSessions.push_back(id); });

    owner = account("owner@x");
    member = account("member@x");
    project.name = "Planning";
    project.ownerId = owner;
    project.members = {{owner, "owner", {}}, {member, "member", {}}};
    projects->create(project);
  }
  void TearDown() override {
    context.reset();
    ingestion.reset();
    documents.reset();
    templates.reset();
    participants.reset();
    recordings.reset();
    history.reset();
    projects.reset();
    notifications.reset();
    refreshTokens.reset();
    accounts.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  std::string account(const std::string& email) {
    Account created;
    created.email = email;
    created.name = email;
    accounts->create(created);
    return created.id;
  }

  // A meeting of the owner's that the owner runs, in `status`.
  Recording meetingIn(MeetingStatus status) {
    Recording recording;
    recording.projectId = project.id;
    recording.ownerId = owner;
    recording.name = "Weekly";
    recordings->create(recording);
    if (status != MeetingStatus::pending) {
      goLive(*context, recording.id, {"session", "tab", owner, "", 12});
    }
    if (status == MeetingStatus::done) finishMeeting(*context, recording.id, {});
    if (status == MeetingStatus::failed) failMeeting(*context, recording.id, 531);
    endedSessions.clear();
    return *recordings->find(recording.id);
  }

  std::filesystem::path folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<AccountStore> accounts;
  std::unique_ptr<RefreshTokenStore> refreshTokens;
  std::unique_ptr<AccessTokens> accessTokens;
  LoginThrottle throttle{ThrottleLimits{}};
  std::unique_ptr<NotificationStore> notifications;
  std::unique_ptr<ProjectStore> projects;
  std::unique_ptr<ProjectHistory> history;
  std::unique_ptr<RecordingStore> recordings;
  std::unique_ptr<ParticipantStore> participants;
  std::unique_ptr<SummaryTemplateStore> templates;
  std::unique_ptr<ProjectDocumentStore> documents;
  std::unique_ptr<DocumentIngestion> ingestion;
  AccessChanges accessChanges;
  MeetingEndings endings;
  std::unique_ptr<ServiceContext> context;
  std::vector<std::string> endedSessions;
  std::string owner;
  std::string member;
  Project project;
};

using Step = std::function<bool(const ServiceContext&, const std::string&)>;

const Step ownerEnds = [](const ServiceContext& context, const std::string& id) {
  return finishMeeting(context, id, {});
};
const Step silenceEnds = [](const ServiceContext& context, const std::string& id) {
  return finishMeeting(context, id, {"transcript_inactivity", 30.0});
};
const Step endedOverRest = [](const ServiceContext& context, const std::string& id) {
  return endMeetingOnRequest(context, id);
};
const Step operatorReportsFailure = [](const ServiceContext& context, const std::string& id) {
  return failMeeting(context, id, 532);
};
const Step scheduledAgain = [](const ServiceContext& context, const std::string& id) {
  scheduleAgain(context, id);
  return true;
};

TEST_F(LifecycleTest, EachStepFromEachStatus) {
  const std::optional<std::string> none;
  const struct {
    const char* what;
    MeetingStatus from;
    const Step& step;
    bool written;
    MeetingStatus to;
    bool endedAtSet;
    std::optional<std::string> reason;
    std::optional<int> errorCode;
    bool membersTold;
    bool sessionEnded;
  } cases[] = {
      {"owner ends a live meeting", MeetingStatus::live, ownerEnds, true, MeetingStatus::done, true,
       none, std::nullopt, true, false},
      {"owner ends a pending meeting", MeetingStatus::pending, ownerEnds, true, MeetingStatus::done,
       true, none, std::nullopt, true, false},
      {"owner ends a finished meeting", MeetingStatus::done, ownerEnds, false, MeetingStatus::done,
       true, none, std::nullopt, false, false},
      {"owner ends a failed meeting", MeetingStatus::failed, ownerEnds, false,
       MeetingStatus::failed, true, none, 531, false, false},
      {"silence ends a live meeting", MeetingStatus::live, silenceEnds, true, MeetingStatus::done,
       true, "transcript_inactivity", std::nullopt, true, false},
      {"REST ends a live meeting", MeetingStatus::live, endedOverRest, true, MeetingStatus::done,
       true, none, std::nullopt, true, true},
      {"REST ends a finished meeting", MeetingStatus::done, endedOverRest, false,
       MeetingStatus::done, true, none, std::nullopt, false, true},
      {"the operator's failure on a live meeting", MeetingStatus::live, operatorReportsFailure,
       true, MeetingStatus::failed, true, none, 532, false, true},
      {"the operator's failure on a finished meeting", MeetingStatus::done, operatorReportsFailure,
       false, MeetingStatus::done, true, none, std::nullopt, false, false},
      {"a finished meeting scheduled again", MeetingStatus::done, scheduledAgain, true,
       MeetingStatus::pending, false, none, std::nullopt, false, false},
      {"a failed meeting scheduled again", MeetingStatus::failed, scheduledAgain, true,
       MeetingStatus::pending, false, none, std::nullopt, false, false},
      {"a live meeting is never scheduled again", MeetingStatus::live, scheduledAgain, true,
       MeetingStatus::live, false, none, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    const Recording before = meetingIn(c.from);
    ASSERT_EQ(before.status, c.from) << c.what;
    const long long unreadBefore = notifications->unreadCount(member);

    EXPECT_EQ(c.step(*context, before.id), c.written) << c.what;

    const Recording after = *recordings->find(before.id);
    EXPECT_EQ(after.status, c.to) << c.what;
    EXPECT_EQ(after.endedAt.has_value(), c.endedAtSet) << c.what;
    EXPECT_EQ(after.autoFinalizedReason, c.reason) << c.what;
    EXPECT_EQ(after.errorCode, c.errorCode) << c.what;
    if (hasEnded(after.status)) {
      EXPECT_FALSE(after.liveSessionId) << c.what;
    }
    EXPECT_EQ(after.name, "Weekly") << c.what;
    EXPECT_EQ(notifications->unreadCount(member) > unreadBefore, c.membersTold) << c.what;
    EXPECT_EQ(endedSessions == std::vector<std::string>{before.id}, c.sessionEnded) << c.what;
    EXPECT_EQ(notifications->unreadCount(owner), 0) << c.what << ": the one running it";
  }
}

// Going live again clears what the last end stored, keeps the first start and is the only live
// meeting its operator has.
TEST_F(LifecycleTest, GoingLiveAgainClearsTheLastEnd) {
  const Recording failed = meetingIn(MeetingStatus::failed);
  const Recording other = meetingIn(MeetingStatus::done);
  goLive(*context, failed.id, {"again", "tab", owner, "", 40});
  const Recording live = *recordings->find(failed.id);
  EXPECT_EQ(live.status, MeetingStatus::live);
  EXPECT_FALSE(live.endedAt);
  EXPECT_FALSE(live.errorCode);
  EXPECT_EQ(live.liveSessionId, "again");
  EXPECT_EQ(live.startedAt, failed.startedAt);
  EXPECT_EQ(otherLiveMeeting(*context, owner, other.id)->id, failed.id);
  EXPECT_FALSE(otherLiveMeeting(*context, owner, failed.id));
  EXPECT_FALSE(otherLiveMeeting(*context, member, ""));
}

// Only the one who ran a finished meeting, or one whose client could not capture audio, may
// reopen it, and never one made from a file.
TEST_F(LifecycleTest, WhoMayReopen) {
  Recording done = meetingIn(MeetingStatus::done);
  EXPECT_TRUE(mayReopen(done, owner));
  EXPECT_FALSE(mayReopen(done, member));
  Recording failed = meetingIn(MeetingStatus::failed);
  const struct {
    int errorCode;
    bool reopens;
  } failures[] = {{530, true}, {531, true}, {537, true}, {529, false}, {538, false}, {599, false}};
  for (const auto& c : failures) {
    failed.errorCode = c.errorCode;
    EXPECT_EQ(mayReopen(failed, owner), c.reopens) << c.errorCode;
    EXPECT_FALSE(mayReopen(failed, member)) << c.errorCode;
  }
  EXPECT_FALSE(mayReopen(meetingIn(MeetingStatus::live), owner));
  done.settings["audio_source_mode"] = "file_upload";
  EXPECT_FALSE(mayReopen(done, owner));
}

}  // namespace
}  // namespace tavrel::service
