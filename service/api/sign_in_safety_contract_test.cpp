// Sign-in safety against the real service on loopback: a password change ends the account's
// other sign-ins, local peers cannot lock everyone out, and registrations are throttled.

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "service/auth/login_throttle.h"
#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using testing::ServiceProcess;
using testing::TestReply;

class SignInSafetyContract : public testing::ServiceSuite {
 protected:
  static TestReply signInReply(const std::string& email, const std::string& password) {
    return service->call("POST", "/api/v1/auth/login", {{"email", email}, {"password", password}});
  }
};

// Refused changes (wrong types, a short password, another account's password) end nothing; a
// change ends every other sign-in of the account, access and refresh tokens alike, and keeps the
// one that made it and other accounts' sign-ins.
TEST_F(SignInSafetyContract, PasswordChangeEndsOtherSignIns) {
  const std::string oldPassword = "password-of-Changer";
  const json current = service->newUser("changer@safety.test", "Changer");
  const json other = service->signIn("changer@safety.test", oldPassword);
  const json bystander = service->newUser("bystander@safety.test", "Bystander");
  const std::string token = current["access_token"];
  const std::string bystanderToken = bystander["access_token"];

  const struct {
    json body;
    const std::string* as;
    int status;
  } refused[] = {
      {{{"current_password", 5}, {"new_password", "new-password-1"}}, &token, 400},
      {{{"current_password", oldPassword}, {"new_password", json::array({"x"})}}, &token, 422},
      {{{"current_password", oldPassword}, {"new_password", "short"}}, &token, 422},
      {{{"current_password", oldPassword}, {"new_password", nullptr}}, &token, 422},
      {json::array({oldPassword}), &token, 422},
      {{{"current_password", oldPassword}, {"new_password", "new-password-1"}},
       &bystanderToken,
       400},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(service->call("POST", "/api/v1/auth/change-password", c.body, *c.as).status, c.status)
        << c.body.dump();
  }
  EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, other["access_token"]).status, 200);

  ASSERT_EQ(
      service
          ->call("POST", "/api/v1/auth/change-password",
                 {{"current_password", oldPassword}, {"new_password", "new-password-1"}}, token)
          .status,
      200);

  const struct {
    const char* name;
    const json& session;
    bool kept;
  } sessions[] = {
      {"the changing sign-in", current, true},
      {"the other sign-in", other, false},
      {"another account", bystander, true},
  };
  for (const auto& s : sessions) {
    EXPECT_EQ(service->call("GET", "/api/v1/auth/me", nullptr, s.session["access_token"]).status,
              s.kept ? 200 : 401)
        << s.name;
    EXPECT_EQ(
        service
            ->call("POST", "/api/v1/auth/refresh", {{"refresh_token", s.session["refresh_token"]}})
            .status,
        s.kept ? 200 : 401)
        << s.name;
  }
  EXPECT_EQ(signInReply("changer@safety.test", oldPassword).status, 401);
  EXPECT_EQ(signInReply("changer@safety.test", "new-password-1").status, 200);
}

// Loopback peers are every program on the machine: their failures against many addresses do not
// block the right password of another account, while one account's own limit still holds.
TEST_F(SignInSafetyContract, LoopbackFailuresDoNotLockOthersOut) {
  service->newUser("target@safety.test", "Target");
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(signInReply("unknown-" + std::to_string(i) + "@safety.test", "guess").status, 401)
        << i;
  }
  EXPECT_EQ(signInReply("target@safety.test", "password-of-Target").status, 200);

  service->newUser("guessed@safety.test", "Guessed");
  const int perAccount = ThrottleLimits{}.perAccount;
  for (int i = 0; i < perAccount; ++i) {
    EXPECT_EQ(signInReply("guessed@safety.test", "guess-" + std::to_string(i)).status, 401) << i;
  }
  const TestReply blocked = signInReply("guessed@safety.test", "password-of-Guessed");
  EXPECT_EQ(blocked.status, 429);
  ASSERT_TRUE(blocked.headers.contains("Retry-After"));
  EXPECT_GT(std::stoi(blocked.headers.at("Retry-After")), 0);
  EXPECT_EQ(signInReply("target@safety.test", "password-of-Target").status, 200);
}

// Its own service: the suite spends the loopback address's registrations.
class RegistrationThrottleContract : public SignInSafetyContract {};

// Registrations sent at once beyond the address's limit: exactly the limit is admitted, the rest
// get 429 with Retry-After, and the service goes on answering everything else.
TEST_F(RegistrationThrottleContract, RegistrationsBeyondTheLimitWait) {
  const int limit = ThrottleLimits{}.registrationsPerAddress;
  const int extra = 10;
  std::vector<std::future<TestReply>> replies;
  for (int i = 0; i < limit + extra; ++i) {
    replies.push_back(std::async(std::launch::async, [i] {
      return service->call("POST", "/api/v1/auth/register",
                           {{"email", "flood-" + std::to_string(i) + "@safety.test"},
                            {"name", "Flood"},
                            {"password", "flood-password"}});
    }));
  }
  int admitted = 0;
  int throttled = 0;
  for (auto& reply : replies) {
    const TestReply answer = reply.get();
    if (answer.status == 201) ++admitted;
    if (answer.status == 429) {
      ++throttled;
      ASSERT_TRUE(answer.headers.contains("Retry-After"));
      EXPECT_GT(std::stoi(answer.headers.at("Retry-After")), 0);
      EXPECT_EQ(answer.body["detail"], "too_many_attempts");
    }
  }
  EXPECT_EQ(admitted, limit);
  EXPECT_EQ(throttled, extra);

  EXPECT_EQ(service->call("GET", "/api/v1/health").status, 200);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/register", {{"email", 5}, {"name", "X"}}).status,
            422);
  EXPECT_EQ(signInReply(ServiceProcess::adminEmail, ServiceProcess::adminPassword).status, 200);
}

}  // namespace
}  // namespace tavrel::service
