// The owner's and viewers' sockets against the real service on loopback: refusals, ready frames,
// commands, notes, reconnects, takeover and the grace deadline. These meetings stream silence;
// live_recognition_test.cpp streams speech.

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <thread>
#include <vector>

#include "service/recognition/testing/wav_reader.h"
#include "service/testing/live_fixture.h"

namespace tavrel::service::testing {
namespace {

using nlohmann::json;
using LiveSocketsTest = LiveFixture;

// 60 ms of silence, as the client frames it.
const std::vector<int16_t> silentFrame(960, 0);

std::string newClientId() {
  static int next = 0;
  return "tab-" + std::to_string(++next);
}

std::string resumeQuery(const std::string& recordingId) {
  return "&resume_recording_id=" + recordingId;
}

// Every way a socket is refused before any frame: wrong token, wrong project, wrong meeting.
TEST_F(LiveSocketsTest, RefusesBadTokensStrangersAndUnknownPaths) {
  json ready;
  auto meeting = startMeeting(newClientId(), ready);
  const std::string recordingId = ready["recording_id"];
  const struct {
    const char* what;
    std::string path;
    int code;
  } cases[] = {
      {"owner, bad token", ownerPath({owner.id, "not-a-token"}, newClientId()), 4001},
      {"owner, no token", "/api/v1/ws/live/" + projectId + "?client_id=x", 4001},
      {"owner, stranger to the project", ownerPath(stranger, newClientId()), 4003},
      {"owner, another user's meeting", ownerPath(member, newClientId(), resumeQuery(recordingId)),
       4003},
      {"owner, unknown meeting", ownerPath(owner, newClientId(), resumeQuery("nope")), 4003},
      {"viewer, bad token", viewerPath({member.id, "x.y.z"}, recordingId), 4001},
      {"viewer, stranger", viewerPath(stranger, recordingId), 4003},
      {"viewer, unknown meeting", viewerPath(member, "nope"), 4003},
      {"unknown path", "/api/v1/ws/elsewhere?token=" + owner.token, 4004},
  };
  for (const auto& c : cases) {
    auto socket = open(c.path);
    EXPECT_FALSE(socket->next()) << c.what << ": a frame came before the close";
    EXPECT_EQ(socket->waitClosed(), c.code) << c.what;
  }
}

// The languages the account's record announces are the ones meetings are recognised in: a
// meeting in all of them opens without the warning that an unannounced one gets.
TEST_F(LiveSocketsTest, AnnouncedLanguagesOpenWithoutAWarning) {
  const auto me = service->call("GET", "/api/v1/auth/me", nullptr, owner.token);
  ASSERT_EQ(me.status, 200);
  const json announced = me.body["recognition_languages"];
  ASSERT_TRUE(announced.is_array() && !announced.empty()) << me.body.dump();
  std::string query;
  for (const unsigned char c : announced.dump()) {
    static constexpr char hex[] = "0123456789ABCDEF";
    if (std::isalnum(c))
      query += static_cast<char>(c);
    else
      query += {'%', hex[c >> 4], hex[c & 15]};
  }
  json ready;
  auto socket = startMeeting(newClientId(), ready, "&speech_languages=" + query);
  socket->sendJson({{"type", "ping"}});
  EXPECT_EQ(socket->next().value()["type"], "pong") << "the first frame after ready";
  socket->sendJson({{"type", "stop"}});
  EXPECT_TRUE(socket->waitFor("done"));

  auto other = startMeeting(newClientId(), ready, "&speech_languages=%5B%22en%22%2C%22zz%22%5D");
  const auto warning = other->next();
  ASSERT_TRUE(warning);
  EXPECT_EQ((*warning)["type"], "warning");
  EXPECT_NE((*warning)["message"].get<std::string>().find("zz"), std::string::npos);
  other->sendJson({{"type", "stop"}});
  EXPECT_TRUE(other->waitFor("done"));
}

// The owner's ready frame, keep-alive, token renewal, audio checks, pause, resume and stop; the
// audio of a language recognition lacks is still stored.
TEST_F(LiveSocketsTest, RecordsPausesAndStops) {
  json ready;
  auto socket = startMeeting(newClientId(), ready, "&speech_languages=%5B%22vi%22%5D");
  const std::string recordingId = ready["recording_id"];
  EXPECT_FALSE(recordingId.empty());
  EXPECT_TRUE(
      std::regex_match(ready["live_session_id"].get<std::string>(), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(ready["attached"], false);
  EXPECT_EQ(ready["paused"], false);
  EXPECT_EQ(ready["reconnect_grace_seconds"], graceSeconds);
  EXPECT_EQ(ready["duration"], 0);
  EXPECT_EQ(ready["segments"], json::array());
  EXPECT_TRUE(ready["tts"].is_null());
  EXPECT_EQ(ready["resume_trace"], false);

  const auto warning = socket->next();
  ASSERT_TRUE(warning);
  EXPECT_EQ((*warning)["type"], "warning");
  EXPECT_NE((*warning)["message"].get<std::string>().find("unavailable"), std::string::npos);

  socket->sendJson({{"type", "ping"}});
  EXPECT_EQ(socket->next().value()["type"], "pong");
  socket->sendJson({{"type", "auth_refresh"}, {"token", owner.token}});
  EXPECT_EQ(socket->next().value()["type"], "auth_refreshed");
  socket->sendBytes("odd");
  EXPECT_EQ(socket->next().value()["type"], "warning");
  socket->sendText("not json");
  socket->sendJson({{"type", "unknown_command"}});

  for (int i = 0; i < 10; ++i) socket->sendAudio(silentFrame);
  socket->sendJson({{"type", "pause"}});
  auto state = socket->waitFor("recording_state");
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["state"], "paused");
  EXPECT_DOUBLE_EQ((*state)["duration"].get<double>(), 0.6);
  socket->sendAudio(silentFrame);  // dropped: the meeting is paused
  socket->sendJson({{"type", "resume"}});
  state = socket->waitFor("recording_state");
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["state"], "recording");
  EXPECT_DOUBLE_EQ((*state)["duration"].get<double>(), 0.6);
  socket->sendAudio(silentFrame);
  socket->sendJson({{"type", "stop"}});

  const auto done = socket->waitFor("done");
  ASSERT_TRUE(done);
  EXPECT_EQ((*done)["recording_id"], recordingId);
  EXPECT_EQ((*done)["status"], "done");
  EXPECT_DOUBLE_EQ((*done)["duration"].get<double>(), 0.66);
  EXPECT_TRUE((*done)["error_code"].is_null());
  EXPECT_TRUE((*done)["auto_finalized_reason"].is_null());
  EXPECT_EQ(socket->waitClosed(), 1000);
  const auto audio =
      recognition::testing::readWav(service->dataFolder() / "recordings" / (recordingId + ".wav"));
  EXPECT_EQ(audio.size(), 11u * 960);

  // The ended meeting can be followed; only its owner resumes it.
  auto viewer = open(viewerPath(member, recordingId));
  EXPECT_EQ(viewer->waitFor("ready").value()["recording_id"], recordingId);
  EXPECT_EQ(viewer->next().value()["status"], "done");
  auto someoneElse = open(ownerPath(member, newClientId(), resumeQuery(recordingId)));
  EXPECT_EQ(someoneElse->next().value()["type"], "error");
  EXPECT_EQ(someoneElse->waitClosed(), 1008);
}

// An ended meeting its owner resumes records on after what was kept: the clock and the audio
// file go on, the end is forgotten while it is live, and a stop ends it again.
TEST_F(LiveSocketsTest, ResumesAnEndedMeeting) {
  json ready;
  auto socket = startMeeting(newClientId(), ready);
  const std::string recordingId = ready["recording_id"];
  const std::string recordingPath = "/api/v1/recordings/" + recordingId;
  for (int i = 0; i < 5; ++i) socket->sendAudio(silentFrame);
  socket->sendJson({{"type", "stop"}});
  ASSERT_TRUE(socket->waitFor("done"));
  const auto ended = service->call("GET", recordingPath, nullptr, owner.token).body;
  ASSERT_EQ(ended["status"], "done");
  ASSERT_TRUE(ended["ended_at"].is_string());

  json again;
  auto resumed = startMeeting(newClientId(), again, resumeQuery(recordingId));
  EXPECT_EQ(again["recording_id"], recordingId);
  EXPECT_EQ(again["attached"], true);
  EXPECT_EQ(again["paused"], false);
  EXPECT_DOUBLE_EQ(again["duration"].get<double>(), 0.3);
  const auto live = service->call("GET", recordingPath, nullptr, owner.token).body;
  EXPECT_EQ(live["status"], "uploading");
  EXPECT_TRUE(live["ended_at"].is_null());
  EXPECT_TRUE(live["auto_finalized_reason"].is_null());
  EXPECT_EQ(service->call("GET", "/api/v1/recordings/active/mine", nullptr, owner.token).body["id"],
            recordingId);

  for (int i = 0; i < 5; ++i) resumed->sendAudio(silentFrame);
  resumed->sendJson({{"type", "stop"}});
  const auto done = resumed->waitFor("done");
  ASSERT_TRUE(done);
  EXPECT_DOUBLE_EQ((*done)["duration"].get<double>(), 0.6);
  EXPECT_EQ(resumed->waitClosed(), 1000);
  const auto endedAgain = service->call("GET", recordingPath, nullptr, owner.token).body;
  EXPECT_EQ(endedAgain["status"], "done");
  EXPECT_TRUE(endedAgain["ended_at"].is_string());
  const auto audio =
      recognition::testing::readWav(service->dataFolder() / "recordings" / (recordingId + ".wav"));
  EXPECT_EQ(audio.size(), 10u * 960);
}

// What stays ended: a meeting ended by force while its owner's socket is attached (its tab
// coming back within the grace), and one made from an audio file.
TEST_F(LiveSocketsTest, SomeEndedMeetingsStayEnded) {
  const std::string tab = newClientId();
  json ready;
  auto socket = startMeeting(tab, ready);
  const std::string forcedId = ready["recording_id"];
  ASSERT_EQ(
      service->call("POST", "/api/v1/recordings/" + forcedId + "/force-end", nullptr, owner.token)
          .status,
      200);
  socket->drop();
  const auto upload =
      service->call("POST", "/api/v1/recordings",
                    {{"project_id", projectId}, {"audio_source_mode", "file_upload"}}, owner.token);
  ASSERT_EQ(upload.status, 201) << upload.body.dump();
  const std::string uploadId = upload.body["id"];
  ASSERT_EQ(
      service->call("POST", "/api/v1/recordings/" + uploadId + "/force-end", nullptr, owner.token)
          .status,
      200);

  const struct {
    const char* what;
    std::string clientId;
    std::string recordingId;
  } cases[] = {
      {"ended by force under a live socket", tab, forcedId},
      {"made from an audio file", newClientId(), uploadId},
  };
  for (const auto& c : cases) {
    auto refused = open(ownerPath(owner, c.clientId, resumeQuery(c.recordingId)));
    const auto error = refused->next();
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ((*error)["type"], "error") << c.what;
    EXPECT_EQ((*error)["message"], "This meeting has already ended.") << c.what;
    EXPECT_EQ(refused->waitClosed(), 1008) << c.what;
  }
}

// The owner's refreshed live summary reaches viewers as summary_update; one without text does not,
// and a viewer cannot publish one.
TEST_F(LiveSocketsTest, OwnersLiveSummaryReachesViewers) {
  json ready;
  auto socket = startMeeting(newClientId(), ready);
  auto viewer = open(viewerPath(member, ready["recording_id"]));
  ASSERT_TRUE(viewer->waitFor("ready"));

  socket->sendJson({{"type", "summary_updated"}, {"text", nullptr}, {"language", "en"}});
  viewer->sendJson({{"type", "summary_updated"}, {"text", "From a viewer"}});
  socket->sendJson({{"type", "summary_updated"},
                    {"text", "Budget agreed"},
                    {"language", "en"},
                    {"updated_at", "2026-12-17T05:00:00Z"}});
  const auto update = viewer->waitFor("summary_update");
  ASSERT_TRUE(update);
  EXPECT_EQ((*update)["text"], "Budget agreed");
  EXPECT_EQ((*update)["language"], "en");
  EXPECT_EQ((*update)["updated_at"], "2026-12-17T05:00:00Z");
  EXPECT_EQ((*update)["recording_id"], ready["recording_id"]);
  EXPECT_EQ((*update)["live_session_id"], ready["live_session_id"]);
}

// A note from either side reaches the other as note_created and is stored for later viewers.
TEST_F(LiveSocketsTest, NotesReachEveryoneAndAreStored) {
  json ready;
  auto socket = startMeeting(newClientId(), ready);
  const std::string recordingId = ready["recording_id"];
  auto viewer = open(viewerPath(member, recordingId));
  const auto viewerReady = viewer->waitFor("ready");
  ASSERT_TRUE(viewerReady);
  EXPECT_EQ((*viewerReady)["live_session_id"], ready["live_session_id"]);
  EXPECT_EQ((*viewerReady)["live_owner_connected"], true);
  EXPECT_EQ((*viewerReady)["recording_state"], "recording");
  EXPECT_EQ((*viewerReady)["scheduled"], false);
  EXPECT_EQ((*viewerReady)["notes"], json::array());
  EXPECT_EQ((*viewerReady)["segments"], json::array());

  socket->sendJson(
      {{"type", "note_create"}, {"content", " Agree the budget "}, {"elapsed_seconds", 12.5}});
  for (auto* side : {socket.get(), viewer.get()}) {
    const auto created = side->waitFor("note_created");
    ASSERT_TRUE(created);
    EXPECT_EQ((*created)["note"]["content"], "Agree the budget");
    EXPECT_EQ((*created)["note"]["elapsed_seconds"], 12.5);
    EXPECT_EQ((*created)["note"]["author_id"], owner.id);
  }
  viewer->sendJson({{"type", "note_create"}, {"content", "Send the minutes"}});
  const auto fromViewer = socket->waitFor("note_created");
  ASSERT_TRUE(fromViewer);
  EXPECT_EQ((*fromViewer)["note"]["author_id"], member.id);
  EXPECT_TRUE((*fromViewer)["note"]["elapsed_seconds"].is_null());
  viewer->sendJson({{"type", "note_create"}, {"content", "  "}});
  EXPECT_TRUE(viewer->waitFor("room_command_error").value()["message"].is_string());
  viewer->sendJson({{"type", "ping"}});
  EXPECT_TRUE(viewer->waitFor("pong"));

  auto later = open(viewerPath(member, recordingId));
  const auto laterReady = later->waitFor("ready");
  ASSERT_TRUE(laterReady);
  ASSERT_EQ((*laterReady)["notes"].size(), 2u);
  EXPECT_EQ((*laterReady)["notes"][0]["content"], "Agree the budget");
  EXPECT_EQ((*laterReady)["notes"][1]["content"], "Send the minutes");

  // A renewal with another user's token ends the socket.
  later->sendJson({{"type", "auth_refresh"}, {"token", owner.token}});
  EXPECT_EQ(later->waitClosed(), 4001);
  socket->sendJson({{"type", "stop"}});
  EXPECT_EQ(viewer->waitFor("done").value()["status"], "done");
}

// The same tab comes back within the grace and finds its meeting live; viewers see it leave
// and return.
TEST_F(LiveSocketsTest, OwnerReconnectsWithinTheGrace) {
  const std::string tab = newClientId();
  json ready;
  auto socket = startMeeting(tab, ready);
  const std::string recordingId = ready["recording_id"];
  auto viewer = open(viewerPath(member, recordingId));
  ASSERT_TRUE(viewer->waitFor("ready"));
  for (int i = 0; i < 5; ++i) socket->sendAudio(silentFrame);
  socket->sendJson({{"type", "pause"}});
  ASSERT_TRUE(socket->waitFor("recording_state"));
  socket->drop();

  const auto left = viewer->waitFor("owner_connection");
  ASSERT_TRUE(left);
  EXPECT_EQ((*left)["live_owner_connected"], false);
  json again;
  auto back = startMeeting(tab, again, resumeQuery(recordingId));
  EXPECT_EQ(again["recording_id"], recordingId);
  EXPECT_EQ(again["attached"], true);
  EXPECT_EQ(again["paused"], true);
  EXPECT_DOUBLE_EQ(again["duration"].get<double>(), 0.3);
  EXPECT_NE(again["live_session_id"], ready["live_session_id"]);
  const auto returned = viewer->waitFor("owner_connection");
  ASSERT_TRUE(returned);
  EXPECT_EQ((*returned)["live_owner_connected"], true);
  EXPECT_EQ((*returned)["live_session_id"], again["live_session_id"]);

  // Well past the first socket's grace deadline, the meeting is still live.
  std::this_thread::sleep_for(std::chrono::seconds(graceSeconds + 1));
  back->sendJson({{"type", "ping"}});
  EXPECT_TRUE(back->waitFor("pong"));
  back->sendJson({{"type", "stop"}});
  const auto done = back->waitFor("done");
  ASSERT_TRUE(done);
  EXPECT_TRUE((*done)["auto_finalized_reason"].is_null());
}

// Another tab is refused with 602 unless it takes over; the tab it takes from is superseded.
TEST_F(LiveSocketsTest, AnotherTabNeedsTakeover) {
  json ready;
  auto first = startMeeting(newClientId(), ready);
  const std::string recordingId = ready["recording_id"];

  auto other = open(ownerPath(owner, newClientId(), resumeQuery(recordingId)));
  const auto refused = other->next();
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["type"], "error");
  EXPECT_EQ((*refused)["error_code"], 602);
  other->waitClosed();

  json taken;
  auto second = startMeeting(newClientId(), taken, resumeQuery(recordingId) + "&takeover=1");
  EXPECT_EQ(taken["recording_id"], recordingId);
  const auto superseded = first->waitFor("superseded");
  ASSERT_TRUE(superseded);
  EXPECT_EQ((*superseded)["live_session_id"], ready["live_session_id"]);
  EXPECT_EQ(first->waitClosed(), 1000);

  second->sendJson({{"type", "stop"}});
  EXPECT_EQ(second->waitFor("done").value()["status"], "done");
}

// A user records one meeting at a time: while one is live, starting another or resuming one made
// ahead is refused with 601 before any meeting is made, takeover or not. Other users are not held
// back, the live meeting itself still resumes, and once it ends the next one starts.
TEST_F(LiveSocketsTest, OneLiveMeetingAUser) {
  const auto ahead = service->call("POST", "/api/v1/recordings",
                                   {{"project_id", projectId}, {"scheduled", true}}, owner.token);
  ASSERT_EQ(ahead.status, 201) << ahead.body.dump();
  const std::string aheadId = ahead.body["id"];
  const auto ended =
      service->call("POST", "/api/v1/recordings", {{"project_id", projectId}}, owner.token);
  ASSERT_EQ(ended.status, 201) << ended.body.dump();
  const std::string endedId = ended.body["id"];
  ASSERT_EQ(
      service->call("POST", "/api/v1/recordings/" + endedId + "/force-end", nullptr, owner.token)
          .status,
      200);
  const std::string tab = newClientId();
  json ready;
  auto live = startMeeting(tab, ready);
  const std::string liveId = ready["recording_id"];
  const auto meetings = [&] {
    return service->call("GET", "/api/v1/recordings/project/" + projectId, nullptr, owner.token)
        .body.size();
  };
  const std::size_t before = meetings();

  const struct {
    const char* what;
    std::string extra;
  } refused[] = {
      {"a new meeting", ""},
      {"a meeting made ahead", resumeQuery(aheadId)},
      {"an ended meeting", resumeQuery(endedId)},
      {"a takeover of a meeting made ahead", resumeQuery(aheadId) + "&takeover=1"},
  };
  for (const auto& c : refused) {
    auto socket = open(ownerPath(owner, newClientId(), c.extra));
    const auto error = socket->next();
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ((*error)["type"], "error") << c.what;
    EXPECT_EQ((*error)["error_code"], 601) << c.what;
    EXPECT_EQ((*error)["message"],
              "You already have a meeting in progress. End that meeting before starting or "
              "resuming another one. You can still create meetings ahead.");
    EXPECT_EQ(socket->waitClosed(), 1008) << c.what;
  }
  EXPECT_EQ(meetings(), before) << "a refused start made a meeting";

  auto members = open(ownerPath(member, newClientId()));
  ASSERT_TRUE(members->waitFor("ready"));
  members->sendJson({{"type", "stop"}});
  EXPECT_TRUE(members->waitFor("done"));

  live->drop();
  json again;
  auto back = startMeeting(tab, again, resumeQuery(liveId));
  EXPECT_EQ(again["recording_id"], liveId);
  back->sendJson({{"type", "stop"}});
  ASSERT_TRUE(back->waitFor("done"));
  json next;
  auto fresh = startMeeting(newClientId(), next, resumeQuery(aheadId));
  EXPECT_EQ(next["recording_id"], aheadId);
}

// An owner who never comes back: the meeting ends at the grace deadline and viewers are told.
TEST_F(LiveSocketsTest, GraceDeadlineEndsTheMeeting) {
  const std::string tab = newClientId();
  json ready;
  auto socket = startMeeting(tab, ready);
  const std::string recordingId = ready["recording_id"];
  auto viewer = open(viewerPath(member, recordingId));
  ASSERT_TRUE(viewer->waitFor("ready"));
  socket->drop();

  const auto done = viewer->waitFor("done", std::chrono::seconds(graceSeconds + 10));
  ASSERT_TRUE(done);
  EXPECT_EQ((*done)["status"], "done");
  EXPECT_EQ((*done)["auto_finalized_reason"], "owner_disconnected");
  // Coming back later is a resume: the meeting is live again, without its end reason.
  json again;
  auto late = startMeeting(tab, again, resumeQuery(recordingId));
  EXPECT_EQ(again["attached"], true);
  const auto live =
      service->call("GET", "/api/v1/recordings/" + recordingId, nullptr, owner.token).body;
  EXPECT_EQ(live["status"], "uploading");
  EXPECT_TRUE(live["auto_finalized_reason"].is_null());
  late->sendJson({{"type", "stop"}});
  EXPECT_TRUE(late->waitFor("done").value()["auto_finalized_reason"].is_null());
}

// A recording meeting that hears nothing new for the inactivity time ends with the reason
// "transcript_inactivity", but not while it is paused; resumed, it records again without it.
TEST(LiveInactivityTest, EndsAQuietMeetingThatResumes) {
  ServiceProcess quiet({"--transcript-inactivity", "2"});
  const std::string token = quiet.newUser("quiet@test.local", "Quiet")["access_token"];
  const auto project = quiet.call("POST", "/api/v1/projects", {{"name", "Quiet"}}, token);
  ASSERT_EQ(project.status, 201) << project.body.dump();
  const std::string path = "/api/v1/ws/live/" + project.body["id"].get<std::string>() +
                           "?token=" + token + "&client_id=quiet-tab";
  TestSocket socket(quiet.streamPort(), path);
  const auto ready = socket.waitFor("ready");
  ASSERT_TRUE(ready);
  const std::string recordingId = (*ready)["recording_id"];
  const std::string recordingPath = "/api/v1/recordings/" + recordingId;

  socket.sendJson({{"type", "pause"}});
  ASSERT_TRUE(socket.waitFor("recording_state"));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  socket.sendJson({{"type", "ping"}});
  EXPECT_TRUE(socket.waitFor("pong")) << "a paused meeting ended";
  socket.sendJson({{"type", "resume"}});
  ASSERT_TRUE(socket.waitFor("recording_state"));
  for (int i = 0; i < 5; ++i) socket.sendAudio(silentFrame);
  const auto done = socket.waitFor("done", std::chrono::seconds(10));
  ASSERT_TRUE(done);
  EXPECT_EQ((*done)["status"], "done");
  EXPECT_EQ((*done)["auto_finalized_reason"], "transcript_inactivity");
  EXPECT_EQ(socket.waitClosed(), 1000);
  EXPECT_EQ(quiet.call("GET", recordingPath, nullptr, token).body["auto_finalized_reason"],
            "transcript_inactivity");

  TestSocket again(quiet.streamPort(), path + resumeQuery(recordingId));
  const auto resumed = again.waitFor("ready");
  ASSERT_TRUE(resumed);
  EXPECT_EQ((*resumed)["attached"], true);
  const auto live = quiet.call("GET", recordingPath, nullptr, token).body;
  EXPECT_EQ(live["status"], "uploading");
  EXPECT_TRUE(live["auto_finalized_reason"].is_null());
  again.sendJson({{"type", "stop"}});
  const auto stopped = again.waitFor("done");
  ASSERT_TRUE(stopped);
  EXPECT_TRUE((*stopped)["auto_finalized_reason"].is_null());
}

}  // namespace
}  // namespace tavrel::service::testing
