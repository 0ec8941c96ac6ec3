// A meeting's share link against the real service on loopback: guests asking to join, the host's
// answers, what accepted guests read, and dead links (also those whose project went).

#include <SQLiteCpp/Statement.h>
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
  static std::pair<std::string, std::string> sharedMeeting(
      bool autoAccept = false, const std::string& inProject = projectId) {
    const auto created =
        service->call("POST", "/api/v1/recordings",
                      {{"project_id", inProject}, {"name", "Harbour talk"}}, owner.token);
    EXPECT_EQ(created.status, 201) << created.body.dump();
    const std::string id = created.body["id"];
    const auto shared = service->call("POST", "/api/v1/recordings/" + id + "/share",
                                      {{"share_auto_accept", autoAccept}}, owner.token);
    EXPECT_EQ(shared.status, 200) << shared.body.dump();
    return {id, shared.body["share_token"]};
  }

  // Gives the meeting a transcript line and a summary of it; returns the summary's text.
  static std::string summarise(const std::string& recordingId) {
    TranscriptSegment segment;
    segment.segmentId = "s-1";
    segment.text = "The ferry timetable changes in April";
    store->saveSegment(recordingId, segment);
    const auto summary = service->call(
        "POST", "/api/v1/recordings/" + recordingId + "/summary/generate", nullptr, owner.token);
    EXPECT_EQ(summary.status, 200) << summary.body.dump();
    return summary.body.value("text", "");
  }

  // The answers of every guest route of the link to the guest with `guestKey`: the share
  // information, joining again, the summary and a question.
  static std::vector<TestReply> everyGuestRoute(const std::string& token,
                                                const std::string& guestKey) {
    return {guestCall("GET", token, "", guestKey),
            service->call("POST", "/api/v1/recordings/share/" + token + "/join",
                          {{"display_name", "Again"}, {"guest_key", guestKey}}),
            guestCall("GET", token, "/summary", guestKey),
            guestCall("POST", token, "/chat", guestKey, {{"message", "ferry"}})};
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
  const std::string summaryText = summarise(recordingId);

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
  EXPECT_EQ(read.body["text"], summaryText);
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
    for (const auto& reply : everyGuestRoute(dead, key)) {
      EXPECT_EQ(reply.status, 404) << dead << " " << reply.body.dump();
      EXPECT_EQ(reply.body.value("detail", json()), "share_not_found") << dead;
    }
  }
  // Tokens no link could have: long, not UTF-8 once decoded, a path step.
  for (const std::string& hostile :
       {std::string(4000, 't'), std::string("%80%FF%C0"), std::string("..%2F..%2Fprojects")}) {
    for (const auto& reply : everyGuestRoute(hostile, key)) {
      EXPECT_GE(reply.status, 400) << hostile.substr(0, 40);
      EXPECT_LT(reply.status, 500) << hostile.substr(0, 40);
    }
  }
  EXPECT_EQ(service->call("GET", "/api/v1/health").status, 200);

  const auto [liveId, liveToken] = sharedMeeting();
  for (const json& body : {json::object(), json{{"display_name", "   "}}, json{{"display_name", 7}},
                           json{{"display_name", std::string(101, 'x')}}}) {
    EXPECT_EQ(service->call("POST", "/api/v1/recordings/share/" + liveToken + "/join", body).status,
              422)
        << body.dump();
  }
}

// The share information carries the summary only to guests the host accepted, as the summary
// route does: not to anyone holding the link, nor to waiting, rejected or blocked guests.
TEST_F(SharedMeetingContract, ShareInformationShowsTheSummaryToAcceptedGuestsOnly) {
  const auto [recordingId, token] = sharedMeeting();
  const std::string summaryText = summarise(recordingId);
  ASSERT_FALSE(summaryText.empty());
  const auto guestAnswered = [&](const std::string& name, const char* action) {
    const json joined = join(token, name);
    if (action) {
      EXPECT_EQ(answer(owner, recordingId, joined["participant"]["id"], action).status, 200);
    }
    return joined["guest_key"].get<std::string>();
  };
  const struct {
    const char* who;
    std::string guestKey;
    bool readsSummary;
  } cases[] = {
      {"no key", "", false},
      {"made-up key", "not-a-guest-key", false},
      {"pending", guestAnswered("Pen", nullptr), false},
      {"rejected", guestAnswered("Rej", "reject"), false},
      {"blocked", guestAnswered("Blo", "block"), false},
      {"accepted", guestAnswered("Acc", "accept"), true},
  };
  for (const auto& c : cases) {
    const auto information = guestCall("GET", token, "", c.guestKey);
    ASSERT_EQ(information.status, 200) << c.who << " " << information.body.dump();
    EXPECT_EQ(information.body.contains("meeting_summary"), c.readsSummary) << c.who;
    EXPECT_EQ(information.body.contains("meeting_summary_language"), c.readsSummary) << c.who;
    EXPECT_EQ(guestCall("GET", token, "/summary", c.guestKey).status == 200, c.readsSummary)
        << c.who;
    if (c.readsSummary) {
      EXPECT_EQ(information.body["meeting_summary"], summaryText);
    }
  }
}

// A link dies with its meeting's project: deleted with its tree, or a project above it gone.
// Every guest route, for a guest the host had let in, then answers as for an unknown link,
// while a link in a project still there keeps answering.
TEST_F(SharedMeetingContract, LinksDieWithTheirProject) {
  const auto projectOf = [](const json& body) {
    return createProject(owner, body)["id"].get<std::string>();
  };
  const std::string deleted = projectOf({{"name", "Sunk"}});
  const std::string upper = projectOf({{"name", "Upper deck"}});
  const std::string lower = projectOf({{"name", "Lower deck"}, {"parent_project_id", upper}});
  const std::string kept = projectOf({{"name", "Afloat"}});
  struct {
    const char* how;
    std::string project;
    bool dies;
    std::string token = {};
    std::string guestKey = {};
  } links[] = {{"project deleted", deleted, true},
               {"a project above deleted", lower, true},
               {"project still there", kept, false}};
  for (auto& link : links) {
    link.token = sharedMeeting(true, link.project).second;
    link.guestKey = join(link.token, "Deckhand")["guest_key"];
    for (const auto& reply : everyGuestRoute(link.token, link.guestKey)) {
      ASSERT_EQ(reply.status, 200) << link.how << " " << reply.body.dump();
    }
  }

  ASSERT_EQ(service->call("DELETE", "/api/v1/projects/" + deleted, nullptr, owner.token).status,
            204);
  // Only the parent's row: the sub-project's own row stays as it was.
  database->run([&](SQLite::Database& db) {
    SQLite::Statement sink(db,
                           "UPDATE projects SET deleted_at = '2026-01-01T00:00:00Z' WHERE id = ?");
    sink.bind(1, upper);
    sink.exec();
  });

  for (const auto& link : links) {
    for (const auto& reply : everyGuestRoute(link.token, link.guestKey)) {
      if (link.dies) {
        EXPECT_EQ(reply.status, 404) << link.how << " " << reply.body.dump();
        EXPECT_EQ(reply.body.value("detail", json()), "share_not_found") << link.how;
      } else {
        EXPECT_EQ(reply.status, 200) << link.how << " " << reply.body.dump();
      }
    }
  }
}

}  // namespace
}  // namespace tavrel::service
