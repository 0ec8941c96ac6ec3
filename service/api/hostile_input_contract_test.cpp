// Hostile input against the real service: every route that takes a body gets JSON nested far too
// deep, text that is not UTF-8 (in JSON and in the query), a field of the wrong type, JSON sent
// as text/plain and a foreign Host; upload forms get fields that are not UTF-8; both live
// sockets get a frame nested 900,000 deep and a query that is not UTF-8. Each answer is a 4xx,
// and the service keeps answering.

#include <httplib.h>

#include <map>
#include <string>
#include <vector>

#include "service/testing/service_suite.h"
#include "service/testing/test_socket.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using testing::TestSocket;
using testing::TestUser;

std::string nestedArrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// One request with the body's bytes and headers as given.
struct RawRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string contentType = "application/json";
  std::string token;
  std::string host;  // empty: the service's own
};

class HostileInputContract : public testing::ServiceSuite {
 protected:
  static void SetUpTestSuite() {
    service = std::make_unique<testing::ServiceProcess>(
        std::vector<std::string>{"--allow-transcript-seeding"});
    owner = user("Hedda Owner");
    const std::string projectId = createProject(owner, {{"name", "Hostile"}})["id"];
    const json meeting =
        call("POST", "/api/v1/recordings", {{"project_id", projectId}, {"scheduled", true}});
    const std::string recordingId = meeting["id"];
    const std::string recording = "/api/v1/recordings/" + recordingId;
    call("POST", recording + "/transcript-segments/seed",
         {{"segments", {{{"speaker", "A"}, {"text", "hello"}, {"start", 0}, {"end", 1}}}}});
    const std::string share =
        call("POST", recording + "/share", {{"share_auto_accept", true}})["share_token"];
    const json guest =
        call("POST", "/api/v1/recordings/share/" + share + "/join", {{"display_name", "Guest"}});
    ids = {
        {"{project}", projectId},
        {"{recording}", recordingId},
        {"{note}", call("POST", recording + "/notes", {{"content", "a note"}})["id"]},
        {"{sequence}",
         std::to_string(call("GET", recording + "/transcript-segments", nullptr)[0]["sequence"]
                            .get<long long>())},
        {"{share}", share},
        {"{guest_key}", guest["guest_key"]},
        {"{participant}", guest["participant"]["id"]},
        {"{template}", call("POST", "/api/v1/summary-templates",
                            {{"name", "Mine"}, {"prompt", "Sum up."}})["id"]},
        {"{owner}", owner.id},
    };
    admin = service->signIn(testing::ServiceProcess::adminEmail,
                            testing::ServiceProcess::adminPassword)["access_token"];
  }

  // A set-up call as the owner; fails the test unless it succeeds.
  static json call(const std::string& method, const std::string& path, const json& body) {
    const auto reply = service->call(method, path, body, owner.token);
    EXPECT_LT(reply.status, 300) << method << " " << path << ": " << reply.body.dump();
    return reply.body;
  }

  // `pattern` with the set-up's ids in place of its "{name}" parts.
  static std::string withIds(std::string pattern) {
    for (const auto& [name, id] : ids) {
      for (std::size_t at; (at = pattern.find(name)) != std::string::npos;) {
        pattern.replace(at, name.size(), id);
      }
    }
    return pattern;
  }

  static httplib::Result send(const RawRequest& request) {
    httplib::Client client(service->apiOrigin());
    client.set_read_timeout(30);
    httplib::Request sent;
    sent.method = request.method;
    sent.path = request.path;
    if (!request.host.empty()) sent.set_header("Host", request.host);
    if (!request.token.empty()) sent.set_header("Authorization", "Bearer " + request.token);
    if (!request.body.empty()) {
      sent.body = request.body;
      sent.set_header("Content-Type", request.contentType);
    }
    return client.send(sent);
  }

  static void expectServiceAnswers(const std::string& after) {
    EXPECT_EQ(service->call("GET", "/api/v1/health").status, 200) << "after " << after;
  }

  static TestUser owner;
  static std::string admin;
  static std::map<std::string, std::string> ids;
};
TestUser HostileInputContract::owner;
std::string HostileInputContract::admin;
std::map<std::string, std::string> HostileInputContract::ids;

// Every route that reads a JSON body, with a body whose one field has a type the route refuses
// (null: the route takes any value, or reads a password that is not text as a wrong one). Routes
// with a body limit below the 200 KB of the 100,000-deep body refuse it by its size.
TEST_F(HostileInputContract, JsonRoutesRefuseHostileBodies) {
  const struct {
    const char* method;
    const char* route;
    json wrongType;
    bool asAdmin = false;
    int hugeBodyStatus = 422;
  } routes[] = {
      {"POST", "/api/v1/auth/login", {{"email", 5}}},
      {"POST", "/api/v1/auth/register", {{"email", 5}}},
      {"POST", "/api/v1/auth/refresh", {{"refresh_token", 5}}},
      {"POST", "/api/v1/auth/delete-pending-account", {{"email", 5}}},
      {"POST", "/api/v1/auth/forgot-password", {{"email", 5}}},
      {"POST", "/api/v1/auth/visit", {{"device_id", 5}}},
      {"PATCH", "/api/v1/auth/me", {{"name", 5}}},
      {"DELETE", "/api/v1/auth/me", nullptr},
      {"POST", "/api/v1/auth/change-password", nullptr},
      {"PATCH", "/api/v1/auth/me/style", nullptr},
      {"PATCH", "/api/v1/auth/me/preferences", {{"language", 5}}},
      {"PATCH", "/api/v1/auth/me/recording-layout", {{"version", "1"}, {"layout", json::object()}}},
      {"PATCH", "/api/v1/auth/me/summary-template", {{"template_id", 5}}},
      {"POST", "/api/v1/auth/qr-login/scan", {{"token", 5}}},
      {"POST", "/api/v1/auth/qr-login/session", {{"token", 5}}},
      {"POST", "/api/v1/extension/oauth/authorize", nullptr},
      {"POST", "/api/v1/extension/oauth/authorize-account", {{"email", 5}}},
      {"POST", "/api/v1/extension/oauth/token", {{"code", 5}}},
      {"PATCH", "/api/v1/master/users/{owner}/status", nullptr, true},
      {"POST", "/api/v1/users/resolve", {{"ids", {5}}}},
      {"PATCH", "/api/v1/notifications/read", {{"notification_ids", {5}}}},
      {"POST", "/api/v1/projects", {{"name", 5}}},
      {"PATCH", "/api/v1/projects/{project}", {{"name", 5}}},
      {"PATCH", "/api/v1/projects/{project}/parent", {{"parent_project_id", 5}}},
      {"POST", "/api/v1/recordings", {{"project_id", 5}}, false, 413},
      {"PATCH", "/api/v1/recordings/{recording}/name", {{"name", 5}}},
      {"PATCH", "/api/v1/recordings/{recording}/speaker-labels", {{"speaker_labels", {1}}}},
      {"PATCH", "/api/v1/recordings/{recording}/audio-settings", nullptr},
      {"PATCH", "/api/v1/recordings/{recording}/capture-session", nullptr, false, 413},
      {"PATCH", "/api/v1/recordings/{recording}/capture-trace", {{"steps", {5}}}, false, 413},
      {"PATCH", "/api/v1/recordings/{recording}/client-error", {{"error_code", "1"}}, false, 413},
      {"POST", "/api/v1/recordings/{recording}/move-project", {{"target_project_id", 5}}},
      {"POST", "/api/v1/recordings/{recording}/notes", {{"content", 5}}},
      {"PATCH", "/api/v1/recordings/{recording}/notes/{note}", {{"content", 5}}},
      {"PATCH",
       "/api/v1/recordings/{recording}/transcript-segments/{sequence}",
       {{"is_important", "yes"}}},
      {"POST",
       "/api/v1/recordings/{recording}/transcript-segments/seed",
       {{"segments", {{{"speaker", 5}}}}}},
      {"PATCH", "/api/v1/recordings/{recording}/participants/{participant}", {{"action", 5}}},
      {"POST", "/api/v1/recordings/{recording}/share", {{"share_auto_accept", "yes"}}},
      {"PATCH", "/api/v1/recordings/{recording}/share", {{"share_auto_accept", "yes"}}},
      {"POST", "/api/v1/recordings/{recording}/share/invite", {{"share_token", 5}}},
      {"POST", "/api/v1/recordings/{recording}/summary/mail", {{"guests", {{{"email", 5}}}}}},
      {"POST", "/api/v1/recordings/{recording}/chat", {{"message", 5}}},
      {"POST", "/api/v1/recordings/share/{share}/join", {{"display_name", 5}}},
      {"POST", "/api/v1/recordings/share/{share}/chat?guest_key={guest_key}", {{"message", 5}}},
      {"POST", "/api/v1/summary-templates", {{"name", 5}}},
      {"POST", "/api/v1/summary-templates/preview", {{"prompt", 5}}},
      {"PUT", "/api/v1/summary-templates/{template}", {{"name", 5}}},
      {"POST", "/api/v1/faq/chat", {{"message", 5}}},
  };
  const std::string deep = R"({"name":)" + nestedArrays(100000) + "}";
  const std::string oneTooDeep = R"({"name":)" + nestedArrays(64) + "}";
  for (const auto& route : routes) {
    const std::string path = withIds(route.route);
    const std::string token = route.asAdmin ? admin : owner.token;
    const std::string what = std::string(route.method) + " " + route.route;
    const std::string queryJoint = path.find('?') == std::string::npos ? "?" : "&";
    const struct {
      const char* kind;
      RawRequest request;
      int status;
    } cases[] = {
        {"nested 100,000 deep",
         {route.method, path, deep, "application/json", token, ""},
         route.hugeBodyStatus},
        {"nested one level too deep",
         {route.method, path, oneTooDeep, "application/json", token, ""},
         422},
        {"a string that is not UTF-8",
         {route.method, path, "{\"name\":\"\x80\x80\"}", "application/json", token, ""},
         422},
        {"a query value that is not UTF-8",
         {route.method, path + queryJoint + "name=%80%80", "{}", "application/json", token, ""},
         422},
        {"JSON sent as text/plain", {route.method, path, "{}", "text/plain", token, ""}, 415},
        {"a foreign Host",
         {route.method, path, "{}", "application/json", token,
          "evil.example:" + service->apiOrigin().substr(service->apiOrigin().rfind(':') + 1)},
         421},
        {"a wrong type",
         {route.method, path, route.wrongType.dump(), "application/json", token, ""},
         422},
    };
    for (const auto& c : cases) {
      if (route.wrongType.is_null() && std::string_view(c.kind) == "a wrong type") continue;
      const auto reply = send(c.request);
      ASSERT_TRUE(reply) << what << ", " << c.kind << ": no answer";
      EXPECT_EQ(reply->status, c.status) << what << ", " << c.kind << ": " << reply->body;
    }
    expectServiceAnswers(what);
  }
}

// JSON keeps its parameters: a charset does not make the body refused.
TEST_F(HostileInputContract, AcceptsJsonWithACharset) {
  const auto reply = send({"PATCH", "/api/v1/auth/me/preferences", R"({"language":"vi"})",
                           "Application/JSON; charset=utf-8", owner.token, ""});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200) << reply->body;
}

// The service's own names are answered on both origins; any other name is not, whatever the
// route, so a page under DNS rebinding cannot read even the health check.
TEST_F(HostileInputContract, AnswersOnlyItsOwnHostNames) {
  const auto portOf = [](const std::string& origin) {
    return origin.substr(origin.rfind(':') + 1);
  };
  const std::string apiPort = portOf(service->apiOrigin());
  const std::string streamPort = portOf(service->streamOrigin());
  const struct {
    std::string host;
    int status;
  } cases[] = {
      {"127.0.0.1:" + apiPort, 200},
      {"localhost:" + apiPort, 200},
      {"[::1]:" + apiPort, 200},
      {"127.0.0.1:" + streamPort, 200},
      {"evil.example:" + apiPort, 421},
      {"localhost", 421},
      {"127.0.0.1:1", 421},
  };
  for (const auto& c : cases) {
    const auto reply = send({"GET", "/api/v1/health", "", "", "", c.host});
    ASSERT_TRUE(reply) << c.host;
    EXPECT_EQ(reply->status, c.status) << c.host;
  }
  // The stream origin serves the same routes.
  httplib::Client stream("http://127.0.0.1:" + streamPort);
  const auto health = stream.Get("/api/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

// Upload forms: a text field, a field name or a file name that is not UTF-8 is refused.
TEST_F(HostileInputContract, FormRoutesRefuseTextThatIsNotUtf8) {
  const struct {
    const char* what;
    std::string part;
  } parts[] = {
      {"a text field",
       "Content-Disposition: form-data; name=\"name\"\r\n\r\n" + std::string(60, '\x80')},
      {"a field name", "Content-Disposition: form-data; name=\"\xFF\"\r\n\r\nx"},
      {"a file name",
       "Content-Disposition: form-data; name=\"document_files\"; filename=\"\xC0\xAF.txt\"\r\n"
       "Content-Type: text/plain\r\n\r\nx"},
  };
  for (const std::string route :
       {"/api/v1/recordings/with-documents", "/api/v1/recordings/{recording}/resume-setup"}) {
    for (const auto& p : parts) {
      const std::string body =
          "--B\r\nContent-Disposition: form-data; name=\"project_id\"\r\n\r\n" + ids["{project}"] +
          "\r\n--B\r\n" + p.part + "\r\n--B--\r\n";
      const auto reply =
          send({"POST", withIds(route), body, "multipart/form-data; boundary=B", owner.token, ""});
      ASSERT_TRUE(reply) << route << ", " << p.what;
      EXPECT_EQ(reply->status, 422) << route << ", " << p.what << ": " << reply->body;
    }
    expectServiceAnswers(route);
  }
}

// Both sockets ignore a frame nested 900,000 deep (under the 2 MiB frame limit) and answer the
// next ping; an owner socket whose query is not UTF-8 is closed as invalid data.
TEST_F(HostileInputContract, SocketsIgnoreDeepFramesAndRefuseQueriesThatAreNotUtf8) {
  const TestUser streamer = user("Stella Streamer");
  const std::string projectId = createProject(streamer, {{"name", "Streams"}})["id"];
  const std::string ownerPath =
      "/api/v1/ws/live/" + projectId + "?token=" + streamer.token + "&client_id=tab-1&name=Standup";
  const int port = service->streamPort();
  auto ownerSocket = std::make_unique<TestSocket>(port, ownerPath);
  const auto ready = ownerSocket->waitFor("ready");
  ASSERT_TRUE(ready) << "the owner socket opened no meeting";
  auto viewerSocket = std::make_unique<TestSocket>(
      port, "/api/v1/ws/recordings/" + (*ready)["recording_id"].get<std::string>() +
                "/viewer?token=" + streamer.token);
  ASSERT_TRUE(viewerSocket->waitFor("ready")) << "the viewer socket did not open";

  const std::string deepFrame = R"({"type":"auth_refresh","token":)" + nestedArrays(900000) + "}";
  for (TestSocket* socket : {ownerSocket.get(), viewerSocket.get()}) {
    socket->sendText(deepFrame);
    socket->sendJson({{"type", "ping"}});
    EXPECT_TRUE(socket->waitFor("pong")) << "the socket no longer answers after a deep frame";
    EXPECT_FALSE(socket->closed());
  }
  expectServiceAnswers("a deep socket frame");

  TestSocket badQuery(port, "/api/v1/ws/live/" + projectId + "?token=" + streamer.token +
                                "&client_id=tab-2&name=%80%80");
  EXPECT_EQ(badQuery.waitClosed(), 1007);
  expectServiceAnswers("a socket query that is not UTF-8");
}

}  // namespace
}  // namespace tavrel::service
