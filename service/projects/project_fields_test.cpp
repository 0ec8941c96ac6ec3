// The stored forms of categories, statuses and skill tags.

#include "service/projects/project_fields.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

TEST(ProjectFields, CategoriesNormaliseToTheListedOnes) {
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {
      {"software", "software"},     {" SaaS ", "saas"},
      {"Medical", "healthcare"},    {"e-commerce", "ecommerce"},
      {"ERP", "crm_erp"},           {"property", "real_estate"},
      {"content", "media_content"}, {"development", "software"},
      {"space", "other"},           {"", "other"},
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseCategory(c.given), c.stored) << c.given;
}

TEST(ProjectFields, KnowsTheNineStatuses) {
  for (const char* status : {"draft", "planning", "discovery", "in_progress", "internal_testing",
                             "uat", "paused", "cancelled", "completed"}) {
    EXPECT_TRUE(isProjectStatus(status)) << status;
  }
  for (const char* status : {"archived", "active", "", "Planning"}) {
    EXPECT_FALSE(isProjectStatus(status)) << status;
  }
}

TEST(ProjectFields, SkillTagsAreTrimmedAndDeduplicatedInAnyCase) {
  EXPECT_EQ(cleanSkillTags({"UX", "ux", " "}), std::vector<std::string>{"UX"});
  EXPECT_EQ(cleanSkillTags({" Data ", "Go", "DATA", "", "go "}),
            (std::vector<std::string>{"Data", "Go"}));
  EXPECT_TRUE(cleanSkillTags({}).empty());
}

}  // namespace
}  // namespace tavrel::service
