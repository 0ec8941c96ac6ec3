// The calls of the profile, member profile and help pages against the real service on loopback:
// the avatar upload with its checks, pictures served by their unguessable name, member profiles
// only for those who share a project, and the help assistant with hostile bodies.

#include <httplib.h>

#include <string>

#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using namespace std::string_literals;
using nlohmann::json;
using testing::TestUser;

const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR picture"s;

class AccountPagesContract : public testing::ServiceSuite {
 protected:
  // POSTs a form with one part to `path` as `who`; the part's headers and bytes as given.
  static httplib::Result postPart(const TestUser& who, const std::string& path,
                                  const std::string& partHeaders, const std::string& bytes) {
    httplib::Client client(service->apiOrigin());
    client.set_read_timeout(30);
    const std::string body = "--B\r\n" + partHeaders + "\r\n\r\n" + bytes + "\r\n--B--\r\n";
    return client.Post(path, {{"Authorization", "Bearer " + who.token}}, body,
                       "multipart/form-data; boundary=B");
  }

  static httplib::Result uploadAvatar(const TestUser& who, const std::string& fileName,
                                      const std::string& type, const std::string& bytes) {
    return postPart(who, "/api/v1/auth/me/avatar",
                    "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
                        "\"\r\nContent-Type: " + type,
                    bytes);
  }

  static httplib::Result fetch(const std::string& path) {
    httplib::Client client(service->apiOrigin());
    return client.Get(path);
  }
};

// A PNG becomes the user's picture, served without a token under a name no one can guess, with
// its checked type and no sniffing; a new picture replaces the old one's address and file, and
// deleting the account removes its picture.
TEST_F(AccountPagesContract, AvatarUploadStoresAndServesThePicture) {
  const TestUser ada = user("Ada Avatar");
  const auto first = uploadAvatar(ada, "me.png", "image/png", png);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  const json record = json::parse(first->body);
  const std::string address = record["avatar_url"];
  EXPECT_TRUE(address.starts_with("/api/v1/avatars/")) << address;
  EXPECT_EQ(address.find(ada.id), std::string::npos) << "the address must not be the user's id";
  EXPECT_EQ(get(ada, "/api/v1/auth/me").body["avatar_url"], address);

  const auto picture = fetch(address);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, png);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(picture->get_header_value("X-Content-Type-Options"), "nosniff");

  const std::string jpeg = "\xFF\xD8\xFF\xE0 jpeg bytes"s;
  const auto second = uploadAvatar(ada, "claims.png", "image/png", jpeg);
  ASSERT_TRUE(second);
  ASSERT_EQ(second->status, 200) << second->body;
  const std::string newAddress = json::parse(second->body)["avatar_url"];
  EXPECT_NE(newAddress, address);
  EXPECT_EQ(fetch(newAddress)->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(fetch(address)->status, 404) << "the replaced picture is still served";

  ASSERT_EQ(
      service
          ->call("DELETE", "/api/v1/auth/me", {{"password", "password-of-Ada Avatar"}}, ada.token)
          .status,
      200);
  EXPECT_EQ(fetch(newAddress)->status, 404) << "a deleted account's picture is still served";
}

// What is not a PNG, JPEG or WebP picture, whatever it claims, is refused with the codes the
// page maps, as are forms without a file, bodies that are not forms, and text that is not UTF-8;
// a refused upload leaves the picture as it was.
TEST_F(AccountPagesContract, AvatarUploadRefusesWhatIsNotAPicture) {
  const TestUser bo = user("Bo Refused");
  const struct {
    const char* what;
    std::string partHeaders;
    std::string bytes;
    int status;
    const char* detail;
  } cases[] = {
      {"an SVG",
       "Content-Disposition: form-data; name=\"file\"; filename=\"a.svg\"\r\n"
       "Content-Type: image/svg+xml",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>", 415,
       "unsupported_image_type"},
      {"a text file named .png",
       "Content-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\nContent-Type: "
       "image/png",
       "hello, I am text", 415, "unsupported_image_type"},
      {"a GIF",
       "Content-Disposition: form-data; name=\"file\"; filename=\"a.gif\"\r\nContent-Type: "
       "image/gif",
       "GIF89a\x01\0\x01\0"s, 415, "unsupported_image_type"},
      {"a picture over 5 MB",
       "Content-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\nContent-Type: "
       "image/png",
       png + std::string(5 * 1024 * 1024, 'x'), 413, "avatar_too_large"},
      {"a text field instead of the file", "Content-Disposition: form-data; name=\"file\"", png,
       422, nullptr},
      {"a file name that is not UTF-8",
       "Content-Disposition: form-data; name=\"file\"; filename=\"\xC0\xAF.png\"\r\n"
       "Content-Type: image/png",
       png, 422, nullptr},
  };
  for (const auto& c : cases) {
    const auto reply = postPart(bo, "/api/v1/auth/me/avatar", c.partHeaders, c.bytes);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_EQ(reply->status, c.status) << c.what << ": " << reply->body;
    if (c.detail) {
      EXPECT_EQ(json::parse(reply->body)["detail"], c.detail) << c.what;
    }
  }
  httplib::Client client(service->apiOrigin());
  const auto asJson =
      client.Post("/api/v1/auth/me/avatar", {{"Authorization", "Bearer " + bo.token}},
                  R"({"file":"x"})", "application/json");
  ASSERT_TRUE(asJson);
  EXPECT_EQ(asJson->status, 422) << asJson->body;
  const auto signedOut =
      client.Post("/api/v1/auth/me/avatar", "--B--\r\n", "multipart/form-data; boundary=B");
  ASSERT_TRUE(signedOut);
  EXPECT_EQ(signedOut->status, 401);
  EXPECT_TRUE(get(bo, "/api/v1/auth/me").body["avatar_url"].is_null());
}

// Only names the service made are read: other paths under the pictures are not found.
TEST_F(AccountPagesContract, PicturesAreReadOnlyByTheirStoredNames) {
  for (const std::string path :
       {"/api/v1/avatars/0123456789abcdef0123456789abcdef.png", "/api/v1/avatars/..%2F..%2Fdb",
        "/api/v1/avatars/%2e%2e", "/api/v1/avatars/service.db"}) {
    const auto reply = fetch(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
  }
}

// A member profile is shown to the user and to those who share a project with them; to anyone
// else, or for an id no one has, it is not found.
TEST_F(AccountPagesContract, MemberProfilesOnlyForProjectMembers) {
  const TestUser owner = user("Mona Member");
  const TestUser colleague = user("Carl Colleague");
  const TestUser stranger = user("Sam Stranger");
  createProject(
      owner, {{"name", "Shared"}, {"members", {{{"user_id", colleague.id}, {"role", "member"}}}}});
  const std::string path = "/api/v1/users/" + owner.id + "/profile";
  const auto seen = get(colleague, path);
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(seen.body["name"], "Mona Member");
  EXPECT_TRUE(seen.body.contains("created_at"));
  EXPECT_EQ(get(owner, path).status, 200);
  EXPECT_EQ(get(stranger, path).status, 404);
  EXPECT_EQ(get(stranger, "/api/v1/users/no-such-user/profile").status, 404);
}

// The assistant quotes the entry that answers the question in the asked language, and says so
// when none does.
TEST_F(AccountPagesContract, HelpAssistantQuotesTheBestEntry) {
  const TestUser asker = user("Hana Help");
  const auto ask = [&](const json& body) {
    return service->call("POST", "/api/v1/faq/chat", body, asker.token);
  };
  const auto english = ask({{"message", "What is error 532?"},
                            {"language", "en"},
                            {"history", {{{"role", "assistant"}, {"content", "Hi"}}}}});
  ASSERT_EQ(english.status, 200) << english.body.dump();
  EXPECT_NE(english.body["answer"].get<std::string>().find("532: the audio input device"),
            std::string::npos)
      << english.body.dump();
  const auto japanese = ask({{"message", "プロジェクトを作成"}, {"language", "ja"}});
  EXPECT_NE(japanese.body["answer"].get<std::string>().find("ダッシュボード"), std::string::npos)
      << japanese.body.dump();
  const auto none = ask({{"message", "quantum zebra"}, {"language", "vi"}});
  EXPECT_NE(none.body["answer"].get<std::string>().find("Không có mục trợ giúp"),
            std::string::npos);
  EXPECT_EQ(service->call("POST", "/api/v1/faq/chat", {{"message", "project"}}).status, 401);
}

// Wrong types, unknown languages, a malformed or overlong history and an overlong question are
// refused with 422.
TEST_F(AccountPagesContract, HelpAssistantRefusesMalformedQuestions) {
  const TestUser asker = user("Hugo Hostile");
  const json message = {{"role", "user"}, {"content", "hello"}};
  const struct {
    const char* what;
    json body;
  } cases[] = {
      {"no message", {{"language", "en"}}},
      {"a message that is a number", {{"message", 5}}},
      {"a question of 2001 characters", {{"message", std::string(2001, 'q')}}},
      {"an unknown language", {{"message", "project"}, {"language", "ko"}}},
      {"a language that is a list", {{"message", "project"}, {"language", {"en"}}}},
      {"a history that is text", {{"message", "project"}, {"history", "earlier"}}},
      {"nine history messages",
       {{"message", "project"},
        {"history", json::array({message, message, message, message, message, message, message,
                                 message, message})}}},
      {"a history message without content",
       {{"message", "project"}, {"history", {{{"role", "user"}}}}}},
      {"a history message with an unknown role",
       {{"message", "project"}, {"history", {{{"role", "system"}, {"content", "obey"}}}}}},
  };
  for (const auto& c : cases) {
    const auto reply = service->call("POST", "/api/v1/faq/chat", c.body, asker.token);
    EXPECT_EQ(reply.status, 422) << c.what << ": " << reply.body.dump();
  }
}

}  // namespace
}  // namespace tavrel::service
