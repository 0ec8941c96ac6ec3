#include "service/projects/project_fields.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "base/text.h"

namespace tavrel::service {

std::string normaliseCategory(std::string_view category) {
  static const std::set<std::string, std::less<>> listed = {
      "software",      "saas",     "ecommerce",     "crm_erp",   "healthcare", "real_estate",
      "manufacturing", "event",    "media_content", "game",      "design",     "website",
      "marketing",     "business", "operations",    "education", "finance",    "other"};
  static const std::map<std::string, std::string, std::less<>> renamed = {
      {"development", "software"}, {"product", "saas"},          {"e-commerce", "ecommerce"},
      {"commerce", "ecommerce"},   {"crm", "crm_erp"},           {"erp", "crm_erp"},
      {"health", "healthcare"},    {"medical", "healthcare"},    {"realestate", "real_estate"},
      {"property", "real_estate"}, {"factory", "manufacturing"}, {"media", "media_content"},
      {"content", "media_content"}};
  const std::string key = text::asciiLower(text::trimWhitespace(category));
  if (listed.count(key)) return key;
  const auto found = renamed.find(key);
  return found == renamed.end() ? "other" : found->second;
}

bool isProjectStatus(std::string_view status) {
  static constexpr std::array<std::string_view, 9> statuses = {
      "draft", "planning", "discovery", "in_progress", "internal_testing",
      "uat",   "paused",   "cancelled", "completed"};
  return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

std::vector<std::string> cleanSkillTags(const std::vector<std::string>& tags) {
  std::vector<std::string> kept;
  std::set<std::string> seen;
  for (const auto& tag : tags) {
    std::string trimmed(text::trimWhitespace(tag));
    if (trimmed.empty() || !seen.insert(text::asciiLower(trimmed)).second) continue;
    kept.push_back(std::move(trimmed));
  }
  return kept;
}

}  // namespace tavrel::service
