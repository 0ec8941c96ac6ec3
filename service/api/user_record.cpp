#include "service/api/user_record.h"

#include "service/recognition/recognised_languages.h"

namespace tavrel::service {

namespace {

nlohmann::json setting(const Account& account, const char* name, nlohmann::json fallback) {
  const auto found = account.settings.find(name);
  return found == account.settings.end() ? fallback : *found;
}

nlohmann::json avatarUrl(const Account& account) {
  if (account.avatarFile.empty()) return nullptr;
  return "/api/v1/avatars/" + account.avatarFile;
}

}  // namespace

nlohmann::json userRecord(const Account& account) {
  return {
      {"id", account.id},
      {"email", account.email},
      {"name", account.name},
      {"avatar_url", avatarUrl(account)},
      {"is_admin", account.isAdmin},
      {"company_id", nullptr},
      {"company_name", nullptr},
      {"created_at", account.createdAt},
      {"language", setting(account, "language", "en")},
      {"timezone", setting(account, "timezone", "UTC")},
      {"ui_style", setting(account, "ui_style", nlohmann::json::object())},
      {"recording_dock_layout", setting(account, "recording_dock_layout", nullptr)},
      {"summary_template_id", setting(account, "summary_template_id", nullptr)},
      // What this service can do for the account's meetings, so forms offer only that.
      {"recognition_languages", recognition::recognisedLanguages},
  };
}

nlohmann::json publicUser(const Account& account) {
  return {{"id", account.id},
          {"name", account.name},
          {"email", account.email},
          {"avatar_url", avatarUrl(account)},
          {"is_deleted", account.deletedAt.has_value()}};
}

}  // namespace tavrel::service
