// The summary template calls against the real service on loopback: own templates beside the
// built-in ones, who may change them, the checks on what is saved, and the prompt preview.

#include <gtest/gtest.h>

#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using testing::TestReply;
using User = testing::TestUser;

class SummaryTemplateContract : public testing::ServiceSuite {
 protected:
  static TestReply send(const User& by, const std::string& method, const std::string& path,
                        const json& body = nullptr) {
    return service->call(method, "/api/v1/summary-templates" + path, body, by.token);
  }

  static std::vector<std::string> listedIds(const User& by) {
    const TestReply listed = get(by, "/api/v1/summary-templates");
    std::vector<std::string> ids;
    for (const auto& entry : listed.body["templates"]) ids.push_back(entry["id"]);
    return ids;
  }

  static std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  }
};

// A template is its author's alone: listed after the built-in ones for them only, and changed or
// deleted only by them; built-in templates never change.
TEST_F(SummaryTemplateContract, OwnTemplatesBelongToTheirAuthor) {
  const User author = user("Tess");
  const User other = user("Otis");
  const auto created =
      send(author, "POST", "",
           {{"name", " Weekly "}, {"prompt", "List the blockers."}, {"save_to_company", false}});
  ASSERT_EQ(created.status, 201) << created.body.dump();
  const std::string id = created.body["id"];
  EXPECT_EQ(created.body["scope"], "personal");
  EXPECT_EQ(created.body["name"], "Weekly");
  EXPECT_EQ(created.body["privacy"], json({{"pii_types", json::array()}, {"handling", "mask"}}));

  EXPECT_EQ(listedIds(author), (std::vector<std::string>{"concise", "standard", "detailed", id}));
  EXPECT_EQ(listedIds(other), (std::vector<std::string>{"concise", "standard", "detailed"}));

  const json change = {{"name", "Weekly sync"}, {"prompt", "List blockers and owners."}};
  const struct {
    const User* by;
    const char* method;
    std::string path;
    int status;
  } calls[] = {
      {&other, "PUT", "/" + id, 404},
      {&other, "DELETE", "/" + id, 404},
      {&author, "PUT", "/detailed", 403},
      {&author, "DELETE", "/concise", 403},
      {&author, "PUT", "/no-such-template", 404},
      {&author, "PUT", "/" + id, 200},
  };
  for (const auto& c : calls) {
    EXPECT_EQ(send(*c.by, c.method, c.path, change).status, c.status) << c.method << " " << c.path;
  }
  const auto listed = get(author, "/api/v1/summary-templates").body["templates"];
  EXPECT_EQ(listed[3]["name"], "Weekly sync");
  EXPECT_EQ(listed[3]["prompt"], "List blockers and owners.");

  EXPECT_EQ(send(author, "DELETE", "/" + id).status, 200);
  EXPECT_EQ(listedIds(author), (std::vector<std::string>{"concise", "standard", "detailed"}));
  EXPECT_EQ(send(author, "DELETE", "/" + id).status, 404);
  EXPECT_EQ(service->call("GET", "/api/v1/summary-templates").status, 401);
}

// Names up to 100 characters and prompts up to 8,000 (counted as characters, not bytes), known
// privacy rules only, and no company templates for accounts without a company.
TEST_F(SummaryTemplateContract, ChecksWhatIsSaved) {
  const User author = user("Cleo");
  const struct {
    json body;
    const char* field;
  } refused[] = {
      {{{"prompt", "p"}}, "name"},
      {{{"name", "   "}, {"prompt", "p"}}, "name"},
      {{{"name", std::string(101, 'n')}, {"prompt", "p"}}, "name"},
      {{{"name", "N"}}, "prompt"},
      {{{"name", "N"}, {"prompt", std::string(8001, 'p')}}, "prompt"},
      {{{"name", "N"}, {"prompt", "p"}, {"privacy", "none"}}, "privacy"},
      {{{"name", "N"}, {"prompt", "p"}, {"privacy", {{"pii_types", {"passport"}}}}}, "privacy"},
      {{{"name", "N"}, {"prompt", "p"}, {"privacy", {{"handling", "shout"}}}}, "privacy"},
      {{{"name", "N"}, {"prompt", "p"}, {"privacy", {{"ng_words", {"bare"}}}}}, "privacy"},
      {{{"name", "N"}, {"prompt", "p"}, {"save_to_company", true}}, "save_to_company"},
  };
  for (const auto& c : refused) {
    const auto reply = send(author, "POST", "", c.body);
    EXPECT_EQ(reply.status, 422) << c.body.dump().substr(0, 120);
    EXPECT_EQ(reply.body["detail"][0]["loc"][1], c.field) << reply.body.dump().substr(0, 200);
  }
  const auto longest =
      send(author, "POST", "", {{"name", repeated("é", 100)}, {"prompt", repeated("語", 8000)}});
  EXPECT_EQ(longest.status, 201) << longest.body.dump().substr(0, 200);
  const auto refusedUpdate =
      send(author, "PUT", "/" + longest.body["id"].get<std::string>(), {{"name", "N"}});
  EXPECT_EQ(refusedUpdate.status, 422);
}

// Privacy rules are kept in their normal form: each information type once, banned words trimmed
// and blank ones dropped, the list left out when nothing is left.
TEST_F(SummaryTemplateContract, NormalisesPrivacyRules) {
  const User author = user("Pim");
  const struct {
    json given;
    json kept;
  } cases[] = {
      {{{"pii_types", {"email", "phone", "email"}}},
       {{"pii_types", {"email", "phone"}}, {"handling", "mask"}}},
      {{{"ng_words", {{{"word", "  secret "}, {"replacement", "X"}}, {{"word", "   "}}}},
        {"handling", "replace"}},
       {{"pii_types", json::array()},
        {"handling", "replace"},
        {"ng_words", {{{"word", "secret"}, {"replacement", "X"}}}}}},
      {{{"ng_words", {{{"word", " "}}}}, {"handling", "remove"}},
       {{"pii_types", json::array()}, {"handling", "remove"}}},
  };
  for (const auto& c : cases) {
    const auto reply =
        send(author, "POST", "", {{"name", "Rules"}, {"prompt", "p"}, {"privacy", c.given}});
    ASSERT_EQ(reply.status, 201) << reply.body.dump();
    EXPECT_EQ(reply.body["privacy"], c.kept) << c.given.dump();
  }
}

// The preview lists the fixed parts around the main instructions, each with its condition; the
// privacy part says what the rules hide.
TEST_F(SummaryTemplateContract, PreviewsTheFixedParts) {
  const User author = user("Vi");
  const auto preview = send(author, "POST", "/preview",
                            {{"prompt", "Only decisions."},
                             {"privacy", {{"pii_types", {"phone"}}, {"handling", "remove"}}}});
  ASSERT_EQ(preview.status, 200) << preview.body.dump();
  const json& segments = preview.body["segments"];
  int editable = 0;
  std::string privacy;
  for (const auto& part : segments) {
    EXPECT_TRUE(part["role"] == "system" || part["role"] == "user") << part.dump();
    if (!part["locked"].get<bool>()) {
      ++editable;
      EXPECT_EQ(part["text"], "Only decisions.");
    }
    if (part.value("when", "") == "has_privacy") privacy = part["text"];
  }
  EXPECT_EQ(editable, 1);
  EXPECT_NE(privacy.find("phone"), std::string::npos);
  EXPECT_EQ(send(author, "POST", "/preview", {{"prompt", ""}}).status, 422);
  EXPECT_EQ(
      send(author, "POST", "/preview", {{"prompt", "p"}, {"privacy", {{"handling", 3}}}}).status,
      422);
}

}  // namespace
}  // namespace tavrel::service
