// The meeting calls against the real service on loopback: creation, the record and the page's
// data, transcript pages, notes and who may change them, sharing, uploads, summaries and mail.

#include <gtest/gtest.h>
#include <httplib.h>

#include "service/meetings/document_files.h"
#include "service/meetings/recording_store.h"
#include "service/storage/database.h"
#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using User = testing::TestUser;

class RecordingContract : public testing::ServiceSuite {
 protected:
  static void SetUpTestSuite() {
    ServiceSuite::SetUpTestSuite();
    owner = user("Olive");
    member = user("Milo");
    other = user("Mara");
    stranger = user("Stan");
    projectId = createProject(owner, {{"name", "Harbour"},
                                      {"members",
                                       {{{"user_id", member.id}, {"role", "member"}},
                                        {{"user_id", other.id}, {"role", "member"}}}}})["id"];
    // The test writes what only a live socket would write (segments, the live status) through
    // the store on the service's own database file.
    database = new Database(service->dataFolder() / "tavrel.db", builtInMigrations());
    store = sqliteRecordingStore(*database).release();
  }
  static void TearDownTestSuite() {
    delete store;
    delete database;
    ServiceSuite::TearDownTestSuite();
  }

  static json createMeeting(const User& by, json fields = json::object()) {
    fields["project_id"] = projectId;
    const auto reply = service->call("POST", "/api/v1/recordings", fields, by.token);
    EXPECT_EQ(reply.status, 201) << reply.body.dump();
    return reply.body;
  }

  static void addSegments(const std::string& recordingId, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      TranscriptSegment segment;
      segment.segmentId = "seg-" + std::to_string(i);
      segment.speaker = i % 2 ? "B" : "A";
      segment.text = texts[i];
      segment.start = static_cast<double>(i);
      segment.end = i + 0.8;
      store->saveSegment(recordingId, segment);
    }
  }

  static std::string path(const json& meeting, const std::string& rest = {}) {
    return "/api/v1/recordings/" + meeting["id"].get<std::string>() + rest;
  }

  /// One part of a multipart form; one with a file name is a file.
  struct FormPart {
    std::string name;
    std::string value;
    std::string fileName = {};
  };

  /// POSTs `parts` as a multipart form to `target` as the user of `token`.
  static httplib::Result postForm(const std::string& target, const std::vector<FormPart>& parts,
                                  const std::string& token) {
    std::string body;
    for (const auto& part : parts) {
      body += "--B\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
      if (!part.fileName.empty()) {
        body += "; filename=\"" + part.fileName + "\"\r\nContent-Type: text/plain";
      }
      body += "\r\n\r\n" + part.value + "\r\n";
    }
    body += "--B--\r\n";
    httplib::Client client(service->apiOrigin());
    return client.Post(target, {{"Authorization", "Bearer " + token}}, body,
                       "multipart/form-data; boundary=B");
  }

  static Database* database;
  static RecordingStore* store;
  static std::string projectId;
  static User owner, member, other, stranger;
};
Database* RecordingContract::database = nullptr;
RecordingStore* RecordingContract::store = nullptr;
std::string RecordingContract::projectId;
User RecordingContract::owner, RecordingContract::member, RecordingContract::other,
    RecordingContract::stranger;

// A new meeting reads back with its settings; a language the recogniser lacks is listed, and
// translation is reported unavailable; the detail carries every list of the page.
TEST_F(RecordingContract, CreateGetAndDetail) {
  const json created = createMeeting(owner, {{"name", "Kick-off"},
                                             {"speech_languages", {"en", "ja"}},
                                             {"enable_translation", true},
                                             {"audio_source_mode", "input_plus_shared"}});
  EXPECT_EQ(created["status"], "pending");
  EXPECT_EQ(created["created_by"], owner.id);
  const auto got = service->call("GET", path(created), nullptr, member.token);
  ASSERT_EQ(got.status, 200) << got.body.dump();
  EXPECT_EQ(got.body["name"], "Kick-off");
  EXPECT_EQ(got.body["project_name"], "Harbour");
  EXPECT_EQ(got.body["audio_source_mode"], "input_plus_shared");
  EXPECT_EQ(got.body["recognition_unavailable_languages"], json::array({"ja"}));
  EXPECT_EQ(got.body["translation_available"], false);
  EXPECT_EQ(got.body["enable_translation"], false);
  EXPECT_EQ(got.body["live_owner_active"], false);

  EXPECT_EQ(createMeeting(owner)["name"], "Harbour meeting") << "the default name";

  addSegments(created["id"], {"Hello there.", "Second line."});
  const auto detail =
      service->call("GET", path(created, "/detail?transcript=page&limit=1"), nullptr, owner.token);
  ASSERT_EQ(detail.status, 200);
  for (const char* key : {"recording", "transcript", "important_transcript", "transcript_speakers",
                          "notes", "documents", "participants"}) {
    EXPECT_TRUE(detail.body.contains(key)) << key;
  }
  EXPECT_EQ(detail.body["recording"]["transcript_count"], 2);
  EXPECT_EQ(detail.body["transcript"].size(), 1u);
  EXPECT_EQ(detail.body["transcript_has_more"], true);
  EXPECT_EQ(detail.body["participants"][0]["user_id"], owner.id);
}

// Strangers learn nothing (404); members read but cannot manage (403); the owner manages.
TEST_F(RecordingContract, AccessByRole) {
  const json meeting = createMeeting(owner);
  struct Case {
    const User* who;
    std::string method;
    std::string rest;
    json body;
    int status;
  };
  const std::vector<Case> cases = {
      {&stranger, "GET", "", nullptr, 404},
      {&stranger, "GET", "/detail", nullptr, 404},
      {&stranger, "POST", "/notes", {{"content", "x"}}, 404},
      {&member, "GET", "/detail", nullptr, 200},
      {&member, "PATCH", "/name", {{"name", "Mine"}}, 403},
      {&member, "POST", "/share", json::object(), 403},
      {&member, "DELETE", "", nullptr, 403},
      {&owner, "PATCH", "/name", {{"name", "Renamed"}}, 200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(service->call(c.method, path(meeting, c.rest), c.body, c.who->token).status, c.status)
        << c.method << " " << c.rest;
  }
  EXPECT_EQ(service->call("GET", "/api/v1/recordings/project/" + projectId, nullptr, stranger.token)
                .status,
            404);
  EXPECT_EQ(service->call("DELETE", path(meeting), nullptr, owner.token).status, 200);
  EXPECT_EQ(service->call("GET", path(meeting), nullptr, owner.token).status, 404);
}

// 120 rows page 50, 50, 20 both ways, and filters narrow a page.
TEST_F(RecordingContract, TranscriptPagesBothWays) {
  const json meeting = createMeeting(owner);
  std::vector<std::string> texts;
  for (int i = 0; i < 120; ++i)
    texts.push_back(i == 77 ? "The budget is due" : "line " + std::to_string(i));
  addSegments(meeting["id"], texts);
  auto page = [&](const std::string& query) {
    const auto reply = service->call("GET", path(meeting, "/transcript-segments/page?" + query),
                                     nullptr, member.token);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    std::vector<long long> sequences;
    for (const auto& row : reply.body["items"]) sequences.push_back(row["sequence"]);
    return std::pair(sequences, reply.body["has_more"].get<bool>());
  };
  auto [first, more] = page("limit=50&order=asc");
  EXPECT_EQ(first.front(), 0);
  EXPECT_EQ(first.size(), 50u);
  EXPECT_TRUE(more);
  EXPECT_EQ(page("limit=50&order=asc&after_sequence=49").first.front(), 50);
  auto [last, lastMore] = page("limit=50&order=asc&after_sequence=99");
  EXPECT_EQ(last.size(), 20u);
  EXPECT_FALSE(lastMore);
  const auto newest = page("limit=50&order=desc").first;
  EXPECT_EQ(newest.front(), 70);
  EXPECT_EQ(newest.back(), 119);
  EXPECT_EQ(page("limit=50&order=desc&before_sequence=20").first.size(), 20u);
  EXPECT_EQ(page("q=BUDGET").first, std::vector<long long>{77});
  EXPECT_EQ(page("speaker=B&start_index=10&end_index=14").first, (std::vector<long long>{11, 13}));
  EXPECT_EQ(page("start_duration=118").first, (std::vector<long long>{118, 119}));
  EXPECT_EQ(service
                ->call("GET", path(meeting, "/transcript-segments/page?start_duration=x"), nullptr,
                       member.token)
                .status,
            422);

  EXPECT_EQ(service
                ->call("PATCH", path(meeting, "/transcript-segments/5"), {{"is_important", true}},
                       member.token)
                .status,
            200);
  EXPECT_EQ(
      service->call("GET", path(meeting, "/transcript-segments/important"), nullptr, member.token)
          .body[0]["sequence"],
      5);
  EXPECT_EQ(service
                ->call("PATCH", path(meeting, "/transcript-segments/999"), {{"is_important", true}},
                       member.token)
                .status,
            404);
}

// The meetings list pages and filters on the server, shows a member only what each meeting's
// allowed list lets them see, and answers any search text with 200 or 422, never a failure.
TEST_F(RecordingContract, MeetingListPagesFiltersAndSearches) {
  const std::string project = createProject(
      owner,
      {{"name", "Lists"}, {"members", {{{"user_id", member.id}, {"role", "member"}}}}})["id"];
  auto make = [&](const User& by, json fields) {
    fields["project_id"] = project;
    const auto reply = service->call("POST", "/api/v1/recordings", fields, by.token);
    EXPECT_EQ(reply.status, 201) << reply.body.dump();
    return reply.body["id"].get<std::string>();
  };
  const auto alpha = make(owner, {{"name", "Alpha standup"}});
  const auto beta = make(member, {{"name", "Beta review"}});
  const auto gamma =
      make(owner, {{"name", "Gamma plan"}, {"allowed_member_ids", json::array({owner.id})}});
  addSegments(alpha, {"we discuss the budget"});
  addSegments(gamma, {"secret budget"});
  const std::string list = "/api/v1/recordings/project/" + project + "/list?";
  auto names = [&](const User& who, const std::string& query) {
    const auto reply = service->call("GET", list + query, nullptr, who.token);
    EXPECT_EQ(reply.status, 200) << query << " " << reply.body.dump();
    std::vector<std::string> found;
    for (const auto& item : reply.body["items"]) found.push_back(item["name"]);
    return std::pair(found, reply.body["total"].get<long long>());
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(owner, "page=1&page_size=2"), std::pair(Names{"Gamma plan", "Beta review"}, 3LL));
  EXPECT_EQ(names(owner, "page=2&page_size=2"), std::pair(Names{"Alpha standup"}, 3LL));
  EXPECT_EQ(names(member, ""), std::pair(Names{"Beta review", "Alpha standup"}, 2LL))
      << "left out by the allowed list";
  EXPECT_EQ(names(owner, "q=BUDGET"), std::pair(Names{"Gamma plan", "Alpha standup"}, 2LL));
  EXPECT_EQ(names(member, "q=budget"), std::pair(Names{"Alpha standup"}, 1LL));
  EXPECT_EQ(names(owner, "created_by=" + member.id), std::pair(Names{"Beta review"}, 1LL));
  EXPECT_EQ(names(owner, "status=done").second, 0);
  EXPECT_EQ(names(owner, "status=pending,done").second, 3);
  EXPECT_EQ(service->call("GET", list + "status=bogus", nullptr, owner.token).status, 422);
  const json statuses =
      service
          ->call("GET", "/api/v1/recordings/project/" + project + "/status", nullptr, member.token)
          .body["items"];
  EXPECT_EQ(statuses.size(), 2u) << "the status call shows what the list shows";

  const std::vector<std::string> hostile = {"%22",
                                            "%22%22%22",
                                            "NEAR(a%20b)",
                                            "*",
                                            "%27",
                                            "a%20OR%20b",
                                            "-x",
                                            "%5Ebudget",
                                            "budget%3A",
                                            "%7Bx%7D",
                                            "%00",
                                            "%FF",
                                            "%C3%28",
                                            std::string(3000, 'a'),
                                            "%E2%80%AE%E2%80%AEx"};
  for (const auto& text : hostile) {
    for (const std::string& where :
         {list + "q=", path(json{{"id", alpha}}, "/transcript-segments/page?q=")}) {
      const int status = service->call("GET", where + text, nullptr, owner.token).status;
      EXPECT_TRUE(status == 200 || status == 422) << status << " for " << text.substr(0, 30);
    }
  }
  EXPECT_EQ(service->call("GET", list + "q=%FF", nullptr, owner.token).status, 422);
  EXPECT_EQ(service->call("GET", list + "q=" + std::string(3000, 'a'), nullptr, owner.token).status,
            422);
}

// Anyone in the meeting adds notes; only the author or a manager changes or removes one; the
// text export carries them.
TEST_F(RecordingContract, NotesAndWhoMayEditThem) {
  const json meeting = createMeeting(owner);
  const auto added =
      service->call("POST", path(meeting, "/notes"),
                    {{"content", "Call the dock"}, {"elapsed_seconds", 65}}, member.token);
  ASSERT_EQ(added.status, 201) << added.body.dump();
  EXPECT_EQ(added.body["author_name"], "Milo");
  const std::string note = path(meeting, "/notes/" + added.body["id"].get<std::string>());
  EXPECT_EQ(service->call("PATCH", note, {{"content", "Hijack"}}, other.token).status, 403);
  EXPECT_EQ(service->call("DELETE", note, nullptr, other.token).status, 403);
  EXPECT_EQ(service->call("PATCH", note, {{"content", "Call the dock at 9"}}, owner.token).status,
            200);
  EXPECT_EQ(service->call("POST", path(meeting, "/notes"), {{"content", ""}}, member.token).status,
            422);

  const auto text = service->call("GET", path(meeting, "/transcript-text?include_notes=true"),
                                  nullptr, member.token);
  EXPECT_NE(text.body["text"].get<std::string>().find("[00:01:05] Milo: Call the dock at 9"),
            std::string::npos)
      << text.body.dump();

  EXPECT_EQ(service->call("DELETE", note, nullptr, member.token).status, 200);
  EXPECT_TRUE(service->call("GET", path(meeting, "/notes"), nullptr, member.token).body.empty());
}

// Enabling the link gives a token, disabling drops it, and an invitation for a dropped token is
// refused with 409.
TEST_F(RecordingContract, ShareLinkOnAndOff) {
  const json meeting = createMeeting(owner);
  const auto on =
      service->call("POST", path(meeting, "/share"), {{"share_auto_accept", true}}, owner.token);
  ASSERT_EQ(on.status, 200);
  EXPECT_EQ(on.body["share_enabled"], true);
  EXPECT_EQ(on.body["share_auto_accept"], true);
  const std::string token = on.body["share_token"];
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(service->call("GET", path(meeting), nullptr, member.token).body["share_token"], token);

  const auto invited =
      service->call("POST", path(meeting, "/share/invite"),
                    {{"guests", {"guest@example.com"}}, {"share_token", token}}, owner.token);
  EXPECT_EQ(invited.status, 200);
  EXPECT_EQ(invited.body["sent"], json::array({"guest@example.com"}));

  const auto off = service->call("DELETE", path(meeting, "/share"), nullptr, owner.token);
  EXPECT_EQ(off.body["share_enabled"], false);
  EXPECT_TRUE(off.body["share_token"].is_null());
  EXPECT_EQ(service
                ->call("POST", path(meeting, "/share/invite"),
                       {{"guests", {"guest@example.com"}}, {"share_token", token}}, owner.token)
                .status,
            409);
  EXPECT_NE(
      service->call("POST", path(meeting, "/share"), nullptr, owner.token).body["share_token"],
      token);
}

// Uploaded names that try to climb out are shown as given but stored under generated names
// inside the data folder.
TEST_F(RecordingContract, UploadsStayInsideTheDataFolder) {
  const std::string body =
      "--B\r\nContent-Disposition: form-data; name=\"project_id\"\r\n\r\n" + projectId +
      "\r\n--B\r\nContent-Disposition: form-data; name=\"scheduled\"\r\n\r\ntrue"
      "\r\n--B\r\nContent-Disposition: form-data; name=\"speech_languages\"\r\n\r\nen"
      "\r\n--B\r\nContent-Disposition: form-data; name=\"meeting_text_documents\"\r\n\r\n"
      "[{\"name\":\"../agenda\",\"content\":\"Agenda\"}]"
      "\r\n--B\r\nContent-Disposition: form-data; name=\"document_files\"; "
      "filename=\"../../escape.txt\"\r\nContent-Type: text/plain\r\n\r\nclimb"
      "\r\n--B--\r\n";
  httplib::Client client(service->apiOrigin());
  const auto reply =
      client.Post("/api/v1/recordings/with-documents", {{"Authorization", "Bearer " + owner.token}},
                  body, "multipart/form-data; boundary=B");
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 201) << reply->body;
  const json meeting = json::parse(reply->body);
  EXPECT_EQ(meeting["speech_languages"], json::array({"en"}));
  EXPECT_EQ(meeting["scheduled"], true);

  const auto documents = service->call("GET", path(meeting, "/documents"), nullptr, owner.token);
  ASSERT_EQ(documents.body.size(), 2u) << documents.body.dump();
  EXPECT_EQ(documents.body[0]["name"], "../agenda.txt");
  EXPECT_EQ(documents.body[1]["name"], "../../escape.txt");
  const auto folder = service->dataFolder();
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path().parent_path() / "escape.txt"));
  std::vector<std::filesystem::path> stored;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "meeting-documents")) {
    stored.push_back(entry.path());
  }
  EXPECT_EQ(stored.size(), 2u);

  EXPECT_EQ(service
                ->call("DELETE",
                       path(meeting, "/documents/" + documents.body[1]["id"].get<std::string>()),
                       nullptr, owner.token)
                .status,
            200);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "meeting-documents"),
                          std::filesystem::directory_iterator()),
            1);
}

// A summary quotes the stored transcript and says it is extractive; it is written again only
// when the transcript grew; mailing it leaves one .eml per valid guest in the outbox.
TEST_F(RecordingContract, SummaryAndMail) {
  const json meeting = createMeeting(owner);
  addSegments(meeting["id"], {"We plan the harbour budget.", "The harbour budget needs approval.",
                              "Lunch was nice."});
  const auto generated =
      service->call("POST", path(meeting, "/summary/generate?language=ja&timezone=UTC&manual=true"),
                    nullptr, member.token);
  ASSERT_EQ(generated.status, 200) << generated.body.dump();
  EXPECT_EQ(generated.body["generated"], true);
  EXPECT_EQ(generated.body["language"], "en") << "no translation: the transcript's language";
  const std::string text = generated.body["text"];
  EXPECT_EQ(text.rfind("Extractive summary", 0), 0u) << text;
  EXPECT_NE(text.find("\n- We plan the harbour budget."), std::string::npos) << text;
  EXPECT_EQ(generated.body["cursor_sequence"], 2);
  EXPECT_EQ(service->call("POST", path(meeting, "/summary/generate"), nullptr, member.token)
                .body["generated"],
            false);
  EXPECT_EQ(service->call("GET", path(meeting), nullptr, member.token).body["meeting_summary"],
            text);

  const auto mailed =
      service->call("POST", path(meeting, "/summary/mail"),
                    {{"guests", {"guest@example.com", "bad@example.com\r\nBcc: spy@evil.test"}},
                     {"template_id", nullptr},
                     {"wait_for_summary", true}},
                    owner.token);
  ASSERT_EQ(mailed.status, 200) << mailed.body.dump();
  EXPECT_EQ(mailed.body["sent"], json::array({"guest@example.com"}));
  EXPECT_EQ(mailed.body["failed"].size(), 1u);
  EXPECT_EQ(mailed.body["delivery"], "outbox");
  const auto outbox = service->dataFolder() / "outbox";
  const auto file = outbox / mailed.body["files"][0].get<std::string>();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(file.extension(), ".eml");

  const auto answer = service->call(
      "POST", path(meeting, "/chat"),
      {{"message", "What about the budget?"}, {"history", json::array()}}, member.token);
  EXPECT_NE(answer.body["answer"].get<std::string>().find("> A (0 s): We plan the harbour budget."),
            std::string::npos)
      << answer.body.dump();
}

std::vector<std::string> documentNames(const json& documents) {
  std::vector<std::string> names;
  for (const auto& document : documents) names.push_back(document["name"]);
  return names;
}

// The details of an ended meeting change before it is resumed: its name, settings and
// documents (removed, typed and uploaded); the meeting stays ended until a socket resumes it.
// Only those who manage it may, and a setup that is not an object is refused.
TEST_F(RecordingContract, ResumeSetupEditsTheDetails) {
  const json meeting = createMeeting(owner, {{"name", "Draft"}});
  const std::string resumeSetup = path(meeting, "/resume-setup");
  ASSERT_EQ(service->call("POST", path(meeting, "/force-end"), nullptr, owner.token).status, 200);
  const std::string setup =
      json{{"name", "Budget review"},
           {"meeting_mode", "owner_recording"},
           {"scheduled", false},
           {"audio_settings",
            {{"audio_source_mode", "input_plus_shared"}, {"speech_languages", {"en"}}}}}
          .dump();
  auto reply = postForm(resumeSetup,
                        {{"setup", setup},
                         {"remove_document_ids", "[]"},
                         {"meeting_text_documents", R"([{"name":"Agenda","content":"Costs"}])"},
                         {"document_files", "Last year's figures", "figures.txt"}},
                        owner.token);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200) << reply->body;
  json edited = json::parse(reply->body);
  EXPECT_EQ(edited["name"], "Budget review");
  EXPECT_EQ(edited["status"], "done");
  EXPECT_EQ(edited["audio_source_mode"], "input_plus_shared");
  auto documents = service->call("GET", path(meeting, "/documents"), nullptr, owner.token).body;
  EXPECT_EQ(documentNames(documents), (std::vector<std::string>{"Agenda.txt", "figures.txt"}));

  reply = postForm(resumeSetup,
                   {{"setup", setup},
                    {"remove_document_ids", json::array({documents[0]["id"]}).dump()},
                    {"meeting_text_documents", "[]"}},
                   owner.token);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200) << reply->body;
  documents = service->call("GET", path(meeting, "/documents"), nullptr, owner.token).body;
  EXPECT_EQ(documentNames(documents), (std::vector<std::string>{"figures.txt"}));

  const struct {
    const char* what;
    const User& by;
    std::string setup;
    int status;
  } refused[] = {
      {"a member who does not manage it", member, setup, 403},
      {"a stranger", stranger, setup, 404},
      {"a setup that is not an object", owner, "[1]", 422},
  };
  for (const auto& c : refused) {
    reply = postForm(resumeSetup, {{"setup", c.setup}}, c.by.token);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_EQ(reply->status, c.status) << c.what << ": " << reply->body;
  }
  EXPECT_EQ(service->call("GET", path(meeting), nullptr, owner.token).body["name"],
            "Budget review");
}

// A creation whose last document is too large is refused whole: no meeting, no stored file.
TEST_F(RecordingContract, RefusedUploadLeavesNothing) {
  const auto folder = service->dataFolder() / "meeting-documents";
  const auto storedFiles = [&] {
    std::error_code missing;
    std::size_t files = 0;
    for (std::filesystem::directory_iterator entry(folder, missing), end; !missing && entry != end;
         ++entry) {
      ++files;
    }
    return files;
  };
  const auto meetings = [&] {
    return get(owner, "/api/v1/recordings/project/" + projectId).body.size();
  };
  const auto filesBefore = storedFiles();
  const auto meetingsBefore = meetings();
  const auto reply =
      postForm("/api/v1/recordings/with-documents",
               {{"project_id", projectId},
                {"scheduled", "true"},
                {"document_files", "small", "a.txt"},
                {"document_files", std::string(maxDocumentBytes + 1, 'x'), "big.txt"}},
               owner.token);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413) << reply->body;
  EXPECT_EQ(meetings(), meetingsBefore);
  EXPECT_EQ(storedFiles(), filesBefore);
}

// Anyone who sees a meeting may report what failed on their side, but only the one running it
// fails the meeting; a code that is not a whole number from 1 up is refused, whatever its type.
TEST_F(RecordingContract, ClientErrorsFailOnlyTheirOwnMeeting) {
  const json live = createMeeting(other);
  store->change(live["id"], RecordingChange()
                                .status(MeetingStatus::live)
                                .liveSession("session-2", "tab-2")
                                .liveOperatorId(other.id));
  const struct {
    const char* what;
    const User* who;
    json body;
    int reply;
    const char* status;
  } cases[] = {
      {"the project owner, not running it", &owner, {{"error_code", 531}}, 200, "uploading"},
      {"a stranger", &stranger, {{"error_code", 531}}, 404, "uploading"},
      {"beyond 32 bits", &other, {{"error_code", 18446744073709551615ull}}, 422, "uploading"},
      {"a boolean", &other, {{"error_code", true}}, 422, "uploading"},
      {"text", &other, {{"error_code", "532"}}, 422, "uploading"},
      {"zero", &other, {{"error_code", 0}}, 422, "uploading"},
      {"negative", &other, {{"error_code", -1}}, 422, "uploading"},
      {"the one running it", &other, {{"error_code", 532}}, 200, "error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(service->call("PATCH", path(live, "/client-error"), c.body, c.who->token).status,
              c.reply)
        << c.what;
    const json stored = get(owner, path(live)).body;
    EXPECT_EQ(stored["status"], c.status) << c.what;
  }
  const json failed = get(owner, path(live)).body;
  EXPECT_EQ(failed["error_code"], 532);
  EXPECT_TRUE(failed["ended_at"].is_string());
  EXPECT_FALSE(get(other, "/api/v1/recordings/active/mine").body.is_object())
      << "a failed meeting no longer blocks its operator";
}

// While a meeting of the caller is live, creating another instant meeting is refused with the
// running one; scheduling ahead is allowed; ending it clears the active meeting.
TEST_F(RecordingContract, ActiveMeetingConflict) {
  const json live = createMeeting(member);
  store->change(live["id"],
                RecordingChange().status(MeetingStatus::live).liveSession("session-1", "tab-1"));

  const auto refused =
      service->call("POST", "/api/v1/recordings", {{"project_id", projectId}}, member.token);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body["detail"]["code"], "active_meeting_exists");
  EXPECT_EQ(refused.body["detail"]["meeting"]["id"], live["id"]);
  createMeeting(member, {{"scheduled", true}});
  createMeeting(owner);

  EXPECT_EQ(
      service->call("GET", "/api/v1/recordings/active/mine", nullptr, member.token).body["id"],
      live["id"]);
  EXPECT_EQ(service->call("GET", path(live), nullptr, owner.token).body["live_owner_active"], true);
  const auto ended = service->call("POST", path(live, "/force-end"), nullptr, member.token);
  EXPECT_EQ(ended.body["status"], "done");
  EXPECT_TRUE(ended.body["ended_at"].is_string());
  EXPECT_FALSE(service->call("GET", "/api/v1/recordings/active/current", nullptr, member.token)
                   .body.is_object())
      << "no meeting runs";
}

}  // namespace
}  // namespace tavrel::service
