// The sign-in and account calls against the real service on loopback.

#include <gtest/gtest.h>

#include <thread>

#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using testing::ServiceProcess;

using AuthContract = testing::ServiceSuite;

// A sign-in answers the session reply the client applies, with an "exp" in the token; the user
// record announces the one spoken language the bundled recogniser knows.
TEST_F(AuthContract, SignInAnswersASession) {
  const json session = service->signIn(ServiceProcess::adminEmail, ServiceProcess::adminPassword);
  ASSERT_TRUE(session["access_token"].is_string());
  EXPECT_TRUE(session["refresh_token"].is_string());
  EXPECT_EQ(session["force_change_password"], false);
  EXPECT_EQ(session["user"]["email"], ServiceProcess::adminEmail);
  EXPECT_EQ(session["user"]["is_admin"], true);
  EXPECT_EQ(session["user"]["recognition_languages"], json::array({"en"}));
  const auto me = service->call("GET", "/api/v1/auth/me", nullptr, session["access_token"]);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["id"], session["user"]["id"]);
  EXPECT_EQ(me.body["recognition_languages"], session["user"]["recognition_languages"]);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me").status, 401);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, "not.a.token").status, 401);
}

// Wrong passwords and unknown accounts give the same code; pending accounts get 403 until an
// administrator enables them; a second registration of an address is refused.
TEST_F(AuthContract, PendingAccountsAndBadCredentials) {
  EXPECT_EQ(service
                ->call("POST", "/api/v1/auth/login",
                       {{"email", ServiceProcess::adminEmail}, {"password", "wrong-password"}})
                .body["detail"],
            "invalid_credentials");
  EXPECT_EQ(service
                ->call("POST", "/api/v1/auth/login",
                       {{"email", "nobody@test.local"}, {"password", "whatever1"}})
                .body["detail"],
            "invalid_credentials");

  const json request = {
      {"email", "pending@test.local"}, {"name", "Pat"}, {"password", "pending-pass"}};
  const auto registered = service->call("POST", "/api/v1/auth/register", request);
  ASSERT_EQ(registered.status, 201) << registered.body.dump();
  EXPECT_EQ(service->call("POST", "/api/v1/auth/register", request).body["detail"],
            "email_already_registered");
  const auto early = service->call("POST", "/api/v1/auth/login",
                                   {{"email", "PENDING@test.local"}, {"password", "pending-pass"}});
  EXPECT_EQ(early.status, 403);

  const std::string admin =
      service->signIn(ServiceProcess::adminEmail, ServiceProcess::adminPassword)["access_token"];
  const std::string id = registered.body["id"];
  EXPECT_EQ(
      service->call("PATCH", "/api/v1/master/users/" + id + "/status", {{"enabled", true}}, admin)
          .status,
      200);
  EXPECT_EQ(service
                ->call("POST", "/api/v1/auth/login",
                       {{"email", "pending@test.local"}, {"password", "pending-pass"}})
                .status,
            200);
}

// Registration checks its fields and answers validation items.
TEST_F(AuthContract, RegistrationValidatesFields) {
  const struct {
    json body;
    const char* field;
  } cases[] = {
      {{{"email", "x@test.local"}, {"name", "X"}, {"password", "short"}}, "password"},
      {{{"email", "not-an-address"}, {"name", "X"}, {"password", "long-enough"}}, "email"},
      {{{"email", "x@test.local"}, {"password", "long-enough"}}, "name"},
      {{{"email", 5}, {"name", "X"}, {"password", "long-enough"}}, "email"},
  };
  for (const auto& c : cases) {
    const auto reply = service->call("POST", "/api/v1/auth/register", c.body);
    EXPECT_EQ(reply.status, 422) << c.body.dump();
    EXPECT_EQ(reply.body["detail"][0]["loc"][1], c.field) << reply.body.dump();
    EXPECT_TRUE(reply.body["detail"][0]["msg"].is_string());
  }
  const auto notJson = service->call("POST", "/api/v1/auth/register", "[1,2]");
  EXPECT_EQ(notJson.status, 422);
}

// A refresh token works once: its successor works, and presenting the used one again ends the
// whole sign-in, including access tokens issued in it.
TEST_F(AuthContract, RefreshRotatesAndDetectsReuse) {
  const json session = service->newUser("rotate@test.local", "Rota");
  const std::string first = session["refresh_token"];
  const auto rotated = service->call("POST", "/api/v1/auth/refresh", {{"refresh_token", first}});
  ASSERT_EQ(rotated.status, 200) << rotated.body.dump();
  const std::string second = rotated.body["refresh_token"];
  const std::string access = rotated.body["access_token"];
  EXPECT_NE(second, first);
  EXPECT_EQ(rotated.body["user"]["recognition_languages"], json::array({"en"}));
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, access).status, 200);

  const auto reused = service->call("POST", "/api/v1/auth/refresh", {{"refresh_token", first}});
  EXPECT_EQ(reused.status, 401);
  EXPECT_EQ(reused.body["detail"], "refresh_token_reused");
  EXPECT_EQ(service->call("POST", "/api/v1/auth/refresh", {{"refresh_token", second}}).status, 401);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, access).status, 401);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/refresh", json::object()).status, 401);
}

// Sign-out ends only its own sign-in.
TEST_F(AuthContract, SignOutRevokesItsSession) {
  const json one = service->newUser("logout@test.local", "Lou");
  const json two = service->signIn("logout@test.local", "password-of-Lou");
  EXPECT_EQ(service->call("POST", "/api/v1/auth/logout", nullptr, one["access_token"]).status, 200);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, one["access_token"]).status, 401);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/refresh", {{"refresh_token", one["refresh_token"]}})
                .status,
            401);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, two["access_token"]).status, 200);
}

// The own account: name, preferences, style and layout are kept; the password changes only
// with the current one.
TEST_F(AuthContract, OwnAccountSettings) {
  const std::string token = service->newUser("self@test.local", "Sam")["access_token"];
  EXPECT_EQ(service->call("PATCH", "/api/v1/auth/me", {{"name", "Samantha"}}, token).body["name"],
            "Samantha");
  const auto preferences = service->call("PATCH", "/api/v1/auth/me/preferences",
                                         {{"language", "vi"}, {"timezone", "Asia/Tokyo"}}, token);
  EXPECT_EQ(preferences.body["language"], "vi");
  EXPECT_EQ(preferences.body["timezone"], "Asia/Tokyo");
  service->call("PATCH", "/api/v1/auth/me/style", {{"font_size", 16}, {"font_family", "Inter"}},
                token);
  const auto style = service->call("GET", "/api/v1/auth/me/style", nullptr, token);
  EXPECT_EQ(style.body, (json{{"font_size", 16}, {"font_family", "Inter"}}));
  EXPECT_EQ(
      service->call("PATCH", "/api/v1/auth/me/recording-layout", {{"version", 2}}, token).status,
      422);
  const json layout = {{"version", 1}, {"layout", {{"global", json::object()}}}};
  service->call("PATCH", "/api/v1/auth/me/recording-layout", layout, token);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, token).body["recording_dock_layout"],
            layout);

  EXPECT_EQ(service
                ->call("POST", "/api/v1/auth/change-password",
                       {{"current_password", "wrong"}, {"new_password", "new-password-1"}}, token)
                .body["detail"],
            "invalid_password");
  EXPECT_EQ(
      service
          ->call("POST", "/api/v1/auth/change-password",
                 {{"current_password", "password-of-Sam"}, {"new_password", "new-password-1"}},
                 token)
          .status,
      200);
  service->signIn("self@test.local", "new-password-1");
}

// Deleting: a pending account with its password; an active one from its profile, after which
// its address cannot register again.
TEST_F(AuthContract, DeletingAccounts) {
  const json pending = {{"email", "gone@test.local"}, {"name", "G"}, {"password", "gone-password"}};
  service->call("POST", "/api/v1/auth/register", pending);
  EXPECT_EQ(service
                ->call("POST", "/api/v1/auth/delete-pending-account",
                       {{"email", "gone@test.local"}, {"password", "nope-nope"}})
                .status,
            401);
  EXPECT_EQ(service
                ->call("POST", "/api/v1/auth/delete-pending-account",
                       {{"email", "gone@test.local"}, {"password", "gone-password"}})
                .status,
            200);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/register", pending).status, 201);

  const std::string token = service->newUser("leaver@test.local", "Lee")["access_token"];
  EXPECT_EQ(
      service->call("DELETE", "/api/v1/auth/me", {{"password", "wrong"}}, token).body["detail"],
      "invalid_password");
  EXPECT_EQ(
      service->call("DELETE", "/api/v1/auth/me", {{"password", "password-of-Lee"}}, token).status,
      200);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, token).status, 401);
  EXPECT_EQ(
      service
          ->call("POST", "/api/v1/auth/register",
                 {{"email", "leaver@test.local"}, {"name", "L"}, {"password", "again-password"}})
          .body["detail"],
      "account_previously_deleted");
}

// Repeated failures for one account get 429 with Retry-After, even with the right password.
TEST_F(AuthContract, SignInIsThrottled) {
  service->newUser("guessed@test.local", "Gus");
  int lastStatus = 0;
  for (int i = 0; i < 6; ++i) {
    lastStatus =
        service
            ->call("POST", "/api/v1/auth/login",
                   {{"email", "guessed@test.local"}, {"password", "guess-" + std::to_string(i)}})
            .status;
  }
  EXPECT_EQ(lastStatus, 429);
  const auto blocked =
      service->call("POST", "/api/v1/auth/login",
                    {{"email", "guessed@test.local"}, {"password", "password-of-Gus"}});
  EXPECT_EQ(blocked.status, 429);
  ASSERT_TRUE(blocked.headers.contains("Retry-After"));
  EXPECT_GT(std::stoi(blocked.headers.at("Retry-After")), 0);
}

// CORS: the app's origin and loopback development origins may call with credentials; others get
// no permission.
TEST_F(AuthContract, CrossOriginRules) {
  const struct {
    const char* origin;
    bool allowed;
  } cases[] = {
      {"tavrel://app", true},
      {"http://127.0.0.1:3000", true},
      {"http://localhost:8080", true},
      {"https://evil.example", false},
      {"http://127.0.0.1.evil.example", false},
      {"tavrel://other", false},
  };
  for (const auto& c : cases) {
    const auto preflight =
        service->call("OPTIONS", "/api/v1/auth/login", nullptr, "",
                      {{"Origin", c.origin},
                       {"Access-Control-Request-Method", "POST"},
                       {"Access-Control-Request-Headers", "authorization,content-type"}});
    EXPECT_EQ(preflight.status, c.allowed ? 204 : 403) << c.origin;
    EXPECT_EQ(preflight.headers.contains("Access-Control-Allow-Origin"), c.allowed) << c.origin;
    const auto simple =
        service->call("GET", "/api/v1/auth/me", nullptr, "", {{"Origin", c.origin}});
    if (c.allowed) {
      EXPECT_EQ(simple.headers.at("Access-Control-Allow-Origin"), c.origin);
      EXPECT_EQ(simple.headers.at("Access-Control-Allow-Credentials"), "true");
    } else {
      EXPECT_FALSE(simple.headers.contains("Access-Control-Allow-Origin")) << c.origin;
    }
  }
}

// Unknown paths, wrong methods and oversized bodies get clear answers.
TEST_F(AuthContract, BadRequestsGetClearAnswers) {
  EXPECT_EQ(service->call("GET", "/api/v1/health").body["service"], "tavrel-service");
  EXPECT_EQ(service->call("GET", "/api/v1/nothing").status, 404);
  EXPECT_EQ(service->call("GET", "/api/v1/auth/login").status, 405);
  // The size is refused from the header, before any of the body is read.
  const std::string answer = service->exchangeRaw(
      "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: 17000000\r\n\r\n{");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer;
  EXPECT_TRUE(
      service->exchangeRaw("GET /api/v1/%zz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
          .starts_with("HTTP/1.1 400"));
}

}  // namespace
}  // namespace tavrel::service
