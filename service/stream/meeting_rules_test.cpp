// The meeting's one access rule and its one lifecycle, as REST and both sockets meet them: who
// sees, manages and follows a meeting; open sockets that lose access; ends over REST that reach
// the live session; and a service that stopped while a meeting was live.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "service/testing/live_fixture.h"

namespace tavrel::service::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::vector<int16_t> silentFrame(960, 0);

class MeetingRulesTest : public LiveFixture {
 protected:
  /// A new signed-in user; every call gives a new address.
  static LiveUser newUser(const std::string& name) {
    static int next = 0;
    const json session =
        service->newUser(name + "-" + std::to_string(++next) + "@rules.test", name);
    return {session["user"]["id"], session["access_token"]};
  }

  /// Replaces the project's members as its owner: `members` are (user, role) pairs.
  static void setMembers(const std::string& project,
                         const std::vector<std::pair<const LiveUser*, const char*>>& members) {
    json list = json::array({{{"user_id", owner.id}, {"role", "owner"}}});
    for (const auto& [user, role] : members)
      list.push_back({{"user_id", user->id}, {"role", role}});
    const auto reply =
        service->call("PATCH", "/api/v1/projects/" + project, {{"members", list}}, owner.token);
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
  }

  static TestReply call(const std::string& method, const std::string& path, const LiveUser& who,
                        const json& body = nullptr) {
    return service->call(method, path, body, who.token);
  }
};

// Every kind of caller against the meeting's reads, its management and its viewer socket: the
// project's members see it unless the meeting's own list leaves them out; its creator and the
// project's owner and admins manage it; strangers and administrators of the service who are not
// in the project learn nothing, over REST and over the socket alike.
TEST_F(MeetingRulesTest, OneAccessRuleForRestAndSockets) {
  const LiveUser admin = newUser("Admin");
  const LiveUser creator = newUser("Creator");
  const LiveUser follower = newUser("Follower");
  const LiveUser excluded = newUser("Excluded");
  const json session = service->signIn(ServiceProcess::adminEmail, ServiceProcess::adminPassword);
  const LiveUser serviceAdmin{session["user"]["id"], session["access_token"]};
  setMembers(
      projectId,
      {{&admin, "admin"}, {&creator, "member"}, {&follower, "member"}, {&excluded, "member"}});
  const auto created =
      call("POST", "/api/v1/recordings", creator,
           {{"project_id", projectId}, {"scheduled", true}, {"allowed_member_ids", {follower.id}}});
  ASSERT_EQ(created.status, 201) << created.body.dump();
  const std::string id = created.body["id"];
  const std::string meetingPath = "/api/v1/recordings/" + id;

  const struct {
    const char* who;
    const LiveUser* user;
    int read;
    int manage;
    bool follows;
  } cases[] = {
      {"stranger", &stranger, 404, 404, false},
      {"member left out by the meeting", &excluded, 404, 404, false},
      {"service administrator outside the project", &serviceAdmin, 404, 404, false},
      {"allowed member", &follower, 200, 403, true},
      {"creator", &creator, 200, 200, true},
      {"project admin", &admin, 200, 200, true},
      {"project owner", &owner, 200, 200, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call("GET", meetingPath, *c.user).status, c.read) << c.who;
    EXPECT_EQ(call("GET", meetingPath + "/transcript-segments", *c.user).status, c.read) << c.who;
    EXPECT_EQ(call("GET", meetingPath + "/notes", *c.user).status, c.read) << c.who;
    EXPECT_EQ(call("PATCH", meetingPath + "/name", *c.user, {{"name", "Planning"}}).status,
              c.manage)
        << c.who;
    auto viewer = open(viewerPath(*c.user, id));
    if (c.follows) {
      const auto ready = viewer->waitFor("ready");
      ASSERT_TRUE(ready) << c.who;
      EXPECT_EQ((*ready)["recording_id"], id) << c.who;
    } else {
      EXPECT_FALSE(viewer->next()) << c.who << ": the ready frame leaks the transcript";
      EXPECT_EQ(viewer->waitClosed(), 4003) << c.who;
    }
  }
}

// A socket keeps only what its user may still have: narrowing the meeting's members, removing a
// member from the project and signing out each close the sockets that lost access, and a note
// from a socket that lost it is never stored.
TEST_F(MeetingRulesTest, OpenSocketsLoseAccessWithTheirUsers) {
  const LiveUser narrowed = newUser("Narrowed");
  const LiveUser removed = newUser("Removed");
  const LiveUser leaving = newUser("Leaving");
  setMembers(
      projectId,
      {{&member, "member"}, {&narrowed, "member"}, {&removed, "member"}, {&leaving, "member"}});
  json ready;
  auto meeting = startMeeting("rules-tab-1", ready);
  const std::string id = ready["recording_id"];
  std::vector<std::unique_ptr<TestSocket>> viewers;
  for (const LiveUser* user :
       std::vector<const LiveUser*>{&member, &narrowed, &removed, &leaving}) {
    viewers.push_back(open(viewerPath(*user, id)));
    ASSERT_TRUE(viewers.back()->waitFor("ready"));
  }

  ASSERT_EQ(call("PATCH", "/api/v1/recordings/" + id + "/audio-settings", owner,
                 {{"allowed_member_ids", {member.id, removed.id, leaving.id}}})
                .status,
            200);
  EXPECT_EQ(viewers[1]->waitClosed(), 4003) << "left out of the meeting";
  setMembers(projectId, {{&member, "member"}, {&leaving, "member"}});
  EXPECT_EQ(viewers[2]->waitClosed(), 4003) << "removed from the project";
  ASSERT_EQ(call("POST", "/api/v1/auth/logout", leaving).status, 200);
  EXPECT_EQ(viewers[3]->waitClosed(), 4001) << "signed out";

  viewers[0]->sendJson({{"type", "note_create"}, {"content", "still here"}});
  EXPECT_TRUE(viewers[0]->waitFor("note_created")) << "a member who kept access still writes";
  const auto notes = call("GET", "/api/v1/recordings/" + id + "/notes", owner).body;
  ASSERT_TRUE(notes.is_array());
  EXPECT_EQ(notes.size(), 1u) << notes.dump();
  meeting->sendJson({{"type", "stop"}});
  EXPECT_TRUE(meeting->waitFor("done"));
}

// Ending a meeting over REST ends its live session too: the owner's socket and every viewer get
// `done` and are closed, the tab that recorded it cannot take it up again by reconnecting, and a
// meeting whose owner was away keeps the end it was given rather than the grace deadline's.
TEST_F(MeetingRulesTest, RestEndsReachTheLiveSession) {
  const struct {
    const char* what;
    bool ownerAway;
  } cases[] = {{"owner attached", false}, {"owner away, within the grace", true}};
  int tab = 0;
  for (const auto& c : cases) {
    const std::string clientId = "rules-end-" + std::to_string(++tab);
    json ready;
    auto socket = startMeeting(clientId, ready);
    const std::string id = ready["recording_id"];
    for (int i = 0; i < 5; ++i) socket->sendAudio(silentFrame);
    socket->sendJson({{"type", "ping"}});
    ASSERT_TRUE(socket->waitFor("pong")) << c.what << ": the audio was taken";
    auto viewer = open(viewerPath(member, id));
    ASSERT_TRUE(viewer->waitFor("ready")) << c.what;
    const auto droppedAt = std::chrono::steady_clock::now();
    if (c.ownerAway) {
      socket->drop();
      ASSERT_TRUE(viewer->waitFor("owner_connection")) << c.what;
    }
    const auto ended = call("POST", "/api/v1/recordings/" + id + "/force-end", owner);
    ASSERT_EQ(ended.status, 200) << c.what;
    EXPECT_EQ(ended.body["status"], "done") << c.what;
    if (!c.ownerAway) {
      const auto done = socket->waitFor("done");
      ASSERT_TRUE(done) << c.what;
      EXPECT_EQ((*done)["status"], "done") << c.what;
      EXPECT_EQ(socket->waitClosed(), 1000) << c.what;
    }
    EXPECT_TRUE(viewer->waitFor("done")) << c.what;
    EXPECT_EQ(viewer->waitClosed(), 1000) << c.what;

    auto again = open(ownerPath(owner, clientId, "&resume_recording_id=" + id));
    const auto refusal = again->next();
    ASSERT_TRUE(refusal) << c.what;
    EXPECT_EQ((*refusal)["message"], "This meeting has already ended.") << c.what;
    EXPECT_EQ(again->waitClosed(), 1008) << c.what;

    // What is checked is that nothing happens at the grace deadline, so the test waits it out.
    if (c.ownerAway)
      std::this_thread::sleep_until(droppedAt + std::chrono::seconds(graceSeconds + 1));
    const json stored = call("GET", "/api/v1/recordings/" + id, owner).body;
    EXPECT_EQ(stored["status"], "done") << c.what;
    EXPECT_TRUE(stored["auto_finalized_reason"].is_null()) << c.what << ": " << stored.dump();
    EXPECT_DOUBLE_EQ(stored["duration_seconds"].get<double>(), 0.3) << c.what;
  }
}

// A service that stops while a meeting is live (a crash) keeps the finals it had, shows the
// meeting live to its owner for the reconnect grace, then ends it as for an owner who never came
// back, so the owner can start another meeting.
TEST_F(MeetingRulesTest, RestartMidMeetingEndsAfterTheGrace) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavrel-rules-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::vector<std::string> grace{"--reconnect-grace", std::to_string(graceSeconds)};
  std::string id;
  {
    ServiceProcess first(grace, folder);
    const json session = first.newUser("crash-owner@rules.test", "Crash Owner");
    const LiveUser crashOwner{session["user"]["id"], session["access_token"]};
    const auto project =
        first.call("POST", "/api/v1/projects", {{"name", "Crash"}}, crashOwner.token);
    ASSERT_EQ(project.status, 201) << project.body.dump();
    TestSocket socket(first.streamPort(),
                      "/api/v1/ws/live/" + project.body["id"].get<std::string>() +
                          "?token=" + crashOwner.token + "&client_id=crash-tab");
    const auto ready = socket.waitFor("ready");
    ASSERT_TRUE(ready);
    id = (*ready)["recording_id"];
    for (int i = 0; i < 20; ++i) socket.sendAudio(silentFrame);
    socket.sendJson({{"type", "ping"}});
    ASSERT_TRUE(socket.waitFor("pong"));
    ::kill(first.processId(), SIGKILL);
  }
  ServiceProcess second(grace, folder);
  const json session = second.signIn("crash-owner@rules.test", "password-of-Crash Owner");
  const std::string token = session["access_token"];
  const auto read = [&] {
    return second.call("GET", "/api/v1/recordings/" + id, nullptr, token).body;
  };
  EXPECT_EQ(read()["status"], "uploading") << "the owner may still come back";

  json meeting;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while ((meeting = read())["status"] != "done" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(meeting["status"], "done") << meeting.dump();
  EXPECT_EQ(meeting["auto_finalized_reason"], "owner_disconnected");
  EXPECT_GT(meeting["duration_seconds"].get<double>(), 0.0) << "the recorded length is kept";
  EXPECT_FALSE(
      second.call("GET", "/api/v1/recordings/active/mine", nullptr, token).body.is_object())
      << "the owner may start another meeting";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavrel::service::testing
