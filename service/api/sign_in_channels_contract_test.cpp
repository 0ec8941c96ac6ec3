// Sign-in by QR code and the extension's consent, against the real service on loopback.

#include <gtest/gtest.h>
#include <sodium.h>

#include "service/api/sign_in_channel_routes.h"
#include "service/auth/tokens.h"
#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;

const std::string extensionId = "abcdefghijklmnopabcdefghijklmnop";
const std::string redirect = "https://" + extensionId + ".chromiumapp.org/oauth2";
const std::string verifier = "a-verifier-of-forty-three-characters-or-more-xyz";

std::string challengeOf(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return base64Url(digest, sizeof digest);
}

json consentRequest() {
  return {{"client_id", "chrome-extension:" + extensionId},
          {"redirect_uri", redirect},
          {"code_challenge", challengeOf(verifier)},
          {"code_challenge_method", "S256"},
          {"state", "0123456789abcdef"}};
}

// The address rules the consent page also applies, so a request the page refuses is refused here.
TEST(ExtensionRequest, FollowsTheAddressRules) {
  const std::string good = challengeOf(verifier);
  const struct {
    std::string client, redirect, challenge, method, state;
    bool valid;
  } cases[] = {
      {"chrome-extension:" + extensionId, redirect, good, "S256", "0123456789abcdef", true},
      {"chrome-extension:" + extensionId, redirect, good, "plain", "0123456789abcdef", false},
      {"chrome-extension:" + extensionId, redirect, good, "S256", "0123456789abcde", false},
      {"chrome-extension:" + extensionId, redirect, good.substr(0, 42), "S256", "0123456789abcdef",
       false},
      {"chrome-extension:" + extensionId, "https://" + extensionId + ".chromiumapp.org:8443/oauth2",
       good, "S256", "0123456789abcdef", false},
      {"chrome-extension:" + extensionId, redirect + "?x=1", good, "S256", "0123456789abcdef",
       false},
      {"chrome-extension:" + extensionId, "http://" + extensionId + ".chromiumapp.org/oauth2", good,
       "S256", "0123456789abcdef", false},
      {"chrome-extension:" + extensionId, "https://user@" + extensionId + ".chromiumapp.org/oauth2",
       good, "S256", "0123456789abcdef", false},
      {"chrome-extension:qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
       "https://qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq.chromiumapp.org/oauth2", good, "S256",
       "0123456789abcdef", false},
      {"chrome-extension:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", redirect, good, "S256",
       "0123456789abcdef", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidExtensionRequest(c.client, c.redirect, c.challenge, c.method, c.state),
              c.valid)
        << c.client << " " << c.redirect << " " << c.method << " " << c.state;
  }
}

using SignInChannels = testing::ServiceSuite;

// A QR code: scanned once, shown to its account as pending, approved, then it gives the scanning
// device one session; a second scan or a second session is refused.
TEST_F(SignInChannels, QrCodeSignsInAnotherDeviceOnce) {
  const json owner = service->newUser("qr@test.local", "Quinn");
  const std::string token = owner["access_token"];
  const auto issued = service->call("POST", "/api/v1/auth/qr-login/tokens", nullptr, token);
  ASSERT_EQ(issued.status, 200);
  EXPECT_EQ(issued.body["expires_in"], 120);
  const std::string code = issued.body["token"];

  EXPECT_EQ(service->call("POST", "/api/v1/auth/qr-login/session", {{"token", code}}).status, 202);
  EXPECT_EQ(
      service->call("POST", "/api/v1/auth/qr-login/scan", {{"token", code}, {"device", "Phone"}})
          .status,
      200);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/qr-login/scan", {{"token", code}}).status, 409);
  const auto pending = service->call("GET", "/api/v1/auth/qr-login/pending", nullptr, token);
  ASSERT_EQ(pending.body.size(), 1u) << pending.body.dump();
  EXPECT_EQ(pending.body[0]["device"], "Phone");
  EXPECT_EQ(pending.body[0]["ip_address"], "127.0.0.1");

  const std::string other = service->newUser("other-qr@test.local", "Otto")["access_token"];
  const std::string approve =
      "/api/v1/auth/qr-login/" + pending.body[0]["id"].get<std::string>() + "/approve";
  EXPECT_EQ(service->call("POST", approve, nullptr, other).status, 404)
      << "only its own account answers";
  EXPECT_EQ(service->call("POST", approve, nullptr, token).status, 200);

  const auto session = service->call("POST", "/api/v1/auth/qr-login/session", {{"token", code}});
  ASSERT_EQ(session.status, 200) << session.body.dump();
  EXPECT_EQ(session.body["user"]["email"], "qr@test.local");
  EXPECT_EQ(service->call("POST", "/api/v1/auth/qr-login/session", {{"token", code}}).status, 410);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/qr-login/scan", {{"token", "made-up"}}).status,
            410);
}

// A rejected scan never gives a session.
TEST_F(SignInChannels, RejectedQrGivesNoSession) {
  const std::string token = service->newUser("qr-no@test.local", "Nora")["access_token"];
  const std::string code =
      service->call("POST", "/api/v1/auth/qr-login/tokens", nullptr, token).body["token"];
  service->call("POST", "/api/v1/auth/qr-login/scan", {{"token", code}});
  const std::string id =
      service->call("GET", "/api/v1/auth/qr-login/pending", nullptr, token).body[0]["id"];
  EXPECT_EQ(service->call("POST", "/api/v1/auth/qr-login/" + id + "/reject", nullptr, token).status,
            200);
  EXPECT_EQ(service->call("POST", "/api/v1/auth/qr-login/session", {{"token", code}}).status, 403);
}

// The consent gives a code in the redirect address; the code, with the verifier, gives one
// session; a wrong verifier or a second use gets nothing.
TEST_F(SignInChannels, ExtensionCodeNeedsItsVerifierAndWorksOnce) {
  const std::string token = service->newUser("ext@test.local", "Eve")["access_token"];
  const auto consent =
      service->call("POST", "/api/v1/extension/oauth/authorize", consentRequest(), token);
  ASSERT_EQ(consent.status, 200) << consent.body.dump();
  const std::string url = consent.body["redirect_url"];
  ASSERT_TRUE(url.starts_with(redirect + "?code=")) << url;
  EXPECT_TRUE(url.ends_with("&state=0123456789abcdef")) << url;
  const std::string code = url.substr(redirect.size() + 6, url.find('&') - redirect.size() - 6);

  json exchange = {{"code", code},
                   {"code_verifier", "the-wrong-verifier-of-forty-three-characters"},
                   {"client_id", "chrome-extension:" + extensionId},
                   {"redirect_uri", redirect}};
  EXPECT_EQ(service->call("POST", "/api/v1/extension/oauth/token", exchange).status, 400);
  EXPECT_EQ(service->call("POST", "/api/v1/extension/oauth/token", exchange).status, 400)
      << "a failed exchange used the code up";

  const auto again =
      service->call("POST", "/api/v1/extension/oauth/authorize", consentRequest(), token);
  const std::string next = again.body["redirect_url"];
  exchange["code"] = next.substr(redirect.size() + 6, next.find('&') - redirect.size() - 6);
  exchange["code_verifier"] = verifier;
  const auto session = service->call("POST", "/api/v1/extension/oauth/token", exchange);
  ASSERT_EQ(session.status, 200) << session.body.dump();
  EXPECT_EQ(session.body["user"]["email"], "ext@test.local");
  EXPECT_EQ(service->call("POST", "/api/v1/extension/oauth/token", exchange).status, 400);

  json badRequest = consentRequest();
  badRequest["state"] = "short";
  EXPECT_EQ(service->call("POST", "/api/v1/extension/oauth/authorize", badRequest, token).status,
            400);
  json withAccount = consentRequest();
  withAccount["email"] = "ext@test.local";
  withAccount["password"] = "wrong-password";
  EXPECT_EQ(service->call("POST", "/api/v1/extension/oauth/authorize-account", withAccount).status,
            401);
  withAccount["password"] = "password-of-Eve";
  EXPECT_EQ(service->call("POST", "/api/v1/extension/oauth/authorize-account", withAccount).status,
            200);
}

}  // namespace
}  // namespace tavrel::service
