// A meeting's share link against the real service on loopback: guests asking to join, the host's
// answers, what accepted guests read, and dead links.

#include <gtest/gtest.h>

#include "service/meetings/recording_store.h"
#include "service/storage/database.h"
#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using testing::TestReply;
using User = testing::TestUser;

class SharedMeetingContract : public testing::ServiceSuite {
 protected:
  static void SetUpTestSuite() {
    ServiceSuite::SetUpTestSuite();
    owner = user("Hana");
    member = user("Moss");
    stranger = user("Stray");
    projectId = createProject(
        owner,
        {{"name", "Pier"}, {"members", {{{"user_id", member.id}, {"role", "member"}}}}})["id"];
    // Only a live socket writes transcript rows; the test writes them through the store.
    database = std::make_unique<Database>(service->dataFolder() / "tavrel.db", builtInMigrations());
    store = sqliteRecordingStore(*database);
  }
  static void TearDownTestSuite() {
    store.reset();
    database.reset();
    ServiceSuite::TearDownTestSuite();
  }

  // A meeting of the owner with its share link on; returns its id and the link's token.
  static std::pair<std::string, std::string> sharedMeeting(bool autoAccept = false) {
    const auto created =
        service->call("POST", "/api/v1/recordings",
                      {{"project_id", projectId}, {"name", "Harbour talk"}}, owner.token);
    EXPECT_EQ(created.status, 201) << created.body.dump();
    const std::string id = created.body["id"];
    const auto shared = service->call("POST", "/api/v1/recordings/" + id + "/share",
                                      {{"share_auto_accept", autoAccept}}, owner.token);
    EXPECT_EQ(shared.status, 200) << shared.body.dump();
    return {id, shared.body["share_token"]};
  }

  static TestReply guestCall(const std::string& method, const std::string& token,
                             const std::string& rest, const std::string& guestKey,
                             const json& body = nullptr) {
    return service->call(
        method, "/api/v1/recordings/share/" + token + rest + "?guest_key=" + guestKey, body);
  }

  static json join(const std::string& token, const std::string& name,
                   const std::string& guestKey = {}) {
    json body = {{"display_name", name}};
    if (!guestKey.empty()) body["guest_key"] = guestKey;
    const auto reply = service->call("POST", "/api/v1/recordings/share/" + token + "/join", body);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body;
  }

  static TestReply answer(const User& by, const std::string& recordingId,
                          const std::string& participantId, const json& action) {
    return service->call("PATCH",
                         "/api/v1/recordings/" + recordingId + "/participants/" + participantId,
                         {{"action", action}}, by.token);
  }

  static std::unique_ptr<Database> database;
  static std::unique_ptr<RecordingStore> store;
  static std::string projectId;
  static User owner, member, stranger;
};
std::unique_ptr<Database> SharedMeetingContract::database;
std::unique_ptr<RecordingStore> SharedMeetingContract::store;
std::string SharedMeetingContract::projectId;
User SharedMeetingContract::owner, SharedMeetingContract::member, SharedMeetingContract::stranger;

// A guest asks to join and waits; only the host lets them in, and only then do the summary and
// questions answer. The meeting page lists the guest beside the host.
TEST_F(SharedMeetingContract, GuestsWaitUntilTheHostAccepts) {
  const auto [recordingId, token] = sharedMeeting();
  TranscriptSegment segment;
  segment.segmentId = "s-1";
  segment.text = "The ferry timetable changes in April";
  store->saveSegment(recordingId, segment);
  const auto summary = service->call(
      "POST", "/api/v1/recordings/" + recordingId + "/summary/generate", nullptr, owner.token);
  ASSERT_EQ(summary.status, 200) << summary.body.dump();

  const auto before = service->call("GET", "/api/v1/recordings/share/" + token);
  ASSERT_EQ(before.status, 200) << before.body.dump();
  EXPECT_EQ(before.body["recording_id"], recordingId);
  EXPECT_EQ(before.body["status"], "pending");
  EXPECT_TRUE(before.body["participant"].is_null());
  EXPECT_FALSE(before.body.contains("share_token"));

  const json joined = join(token, "  Gia  ");
  const std::string key = joined["guest_key"];
  const std::string participantId = joined["participant"]["id"];
  EXPECT_EQ(joined["participant"]["status"], "pending");
  EXPECT_EQ(joined["participant"]["display_name"], "Gia");
  EXPECT_EQ(guestCall("GET", token, "", key).body["participant"]["status"], "pending");
  EXPECT_EQ(guestCall("GET", token, "/summary", key).status, 403);
  EXPECT_EQ(guestCall("POST", token, "/chat", key, {{"message", "ferry"}}).status, 403);

  const auto listed = service->call("GET", "/api/v1/recordings/" + recordingId + "/participants",
                                    nullptr, member.token);
  ASSERT_EQ(listed.body.size(), 2u) << listed.body.dump();
  EXPECT_EQ(listed.body[0]["role"], "host");
  EXPECT_EQ(listed.body[1]["id"], participantId);
  EXPECT_EQ(listed.body[1]["status"], "pending");

  const struct {
    const User* by;
    json action;
    int status;
  } answers[] = {
      {&member, "accept", 403}, {&stranger, "accept", 404}, {&owner, "wave", 422},
      {&owner, nullptr, 422},   {&owner, "accept", 200},
  };
  for (const auto& a : answers) {
    EXPECT_EQ(answer(*a.by, recordingId, participantId, a.action).status, a.status)
        << a.action.dump();
  }
  EXPECT_EQ(answer(owner, recordingId, "no-such-guest", "accept").status, 404);

  EXPECT_EQ(guestCall("GET", token, "", key).body["participant"]["status"], "accepted");
  const auto read = guestCall("GET", token, "/summary", key);
  ASSERT_EQ(read.status, 200) << read.body.dump();
  EXPECT_EQ(read.body["text"], summary.body["text"]);
  EXPECT_FALSE(read.body["text"].get<std::string>().empty());
  const auto asked = guestCall("POST", token, "/chat", key, {{"message", "ferry timetable"}});
  ASSERT_EQ(asked.status, 200) << asked.body.dump();
  EXPECT_NE(asked.body["answer"].get<std::string>().find("ferry timetable"), std::string::npos);
  EXPECT_EQ(guestCall("POST", token, "/chat", key, {{"history", json::array()}}).status, 422);
  EXPECT_EQ(guestCall("GET", token, "/summary", "a-made-up-key").status, 403);
}

// A blocked guest is told so everywhere, also when joining again with its key; a rejected one
// sees the answer. A link that lets guests straight in accepts them at once.
TEST_F(SharedMeetingContract, BlockRejectAndAutoAccept) {
  const auto [recordingId, token] = sharedMeeting();
  const json blocked = join(token, "Bo");
  const std::string blockedKey = blocked["guest_key"];
  const json rejected = join(token, "Ren");
  ASSERT_EQ(answer(owner, recordingId, blocked["participant"]["id"], "block").status, 200);
  ASSERT_EQ(answer(owner, recordingId, rejected["participant"]["id"], "reject").status, 200);

  EXPECT_EQ(guestCall("GET", token, "", blockedKey).body["participant"]["status"], "block");
  const auto summary = guestCall("GET", token, "/summary", blockedKey);
  EXPECT_EQ(summary.status, 403);
  EXPECT_EQ(summary.body["detail"]["code"], "participant_blocked");
  const auto again = service->call("POST", "/api/v1/recordings/share/" + token + "/join",
                                   {{"display_name", "Bo"}, {"guest_key", blockedKey}});
  EXPECT_EQ(again.status, 403);
  EXPECT_EQ(again.body["detail"]["code"], "participant_blocked");
  EXPECT_EQ(guestCall("GET", token, "", rejected["guest_key"]).body["participant"]["status"],
            "rejected");

  const auto [openId, openToken] = sharedMeeting(true);
  EXPECT_EQ(join(openToken, "Ada")["participant"]["status"], "accepted");
  // A key belongs to one meeting only.
  EXPECT_TRUE(guestCall("GET", openToken, "", blockedKey).body["participant"].is_null());
}

// Once the meeting is over nobody new may join, while a guest already known keeps its place.
TEST_F(SharedMeetingContract, FinishedMeetingsTakeNoNewGuests) {
  const auto [recordingId, token] = sharedMeeting(true);
  const json known = join(token, "Kit");
  ASSERT_EQ(
      service
          ->call("POST", "/api/v1/recordings/" + recordingId + "/force-end", nullptr, owner.token)
          .status,
      200);
  const auto late = service->call("POST", "/api/v1/recordings/share/" + token + "/join",
                                  {{"display_name", "Late"}});
  EXPECT_EQ(late.status, 409);
  EXPECT_EQ(late.body["detail"], "This shared meeting is no longer live.");
  const json back = join(token, "Kit", known["guest_key"]);
  EXPECT_EQ(back["participant"]["id"], known["participant"]["id"]);
  EXPECT_EQ(guestCall("GET", token, "", known["guest_key"]).body["status"], "done");
}

// Links that are not (or no longer) shared answer 404 on every guest call; a join without a
// usable name is refused.
TEST_F(SharedMeetingContract, DeadLinksAndBadJoins) {
  const auto [recordingId, token] = sharedMeeting(true);
  const std::string key = join(token, "Val")["guest_key"];
  ASSERT_EQ(
      service->call("DELETE", "/api/v1/recordings/" + recordingId + "/share", nullptr, owner.token)
          .status,
      200);
  for (const std::string& dead : {token, std::string("no-such-token")}) {
    EXPECT_EQ(guestCall("GET", dead, "", key).status, 404) << dead;
    EXPECT_EQ(guestCall("GET", dead, "/summary", key).status, 404) << dead;
    EXPECT_EQ(guestCall("POST", dead, "/chat", key, {{"message", "hi"}}).status, 404) << dead;
    EXPECT_EQ(
        service
            ->call("POST", "/api/v1/recordings/share/" + dead + "/join", {{"display_name", "Val"}})
            .status,
        404)
        << dead;
  }

  const auto [liveId, liveToken] = sharedMeeting();
  for (const json& body : {json::object(), json{{"display_name", "   "}}, json{{"display_name", 7}},
                           json{{"display_name", std::string(101, 'x')}}}) {
    EXPECT_EQ(service->call("POST", "/api/v1/recordings/share/" + liveToken + "/join", body).status,
              422)
        << body.dump();
  }
}

}  // namespace
}  // namespace tavrel::service
