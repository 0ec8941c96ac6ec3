#pragma once
// The summary templates users write for themselves.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One personal summary template.
struct SummaryTemplate {
  std::string id;
  std::string ownerId;
  std::string name;
  /// The main instructions.
  std::string prompt;
  /// `pii_types`, `ng_words`, `handling`.
  nlohmann::json privacy = nlohmann::json::object();
  std::string createdAt;
  std::string updatedAt;
};

/// The summary_templates table.
class SummaryTemplateStore {
 public:
  virtual ~SummaryTemplateStore() = default;
  /// Adds `summaryTemplate`, filling in its id and times.
  virtual void add(SummaryTemplate& summaryTemplate) = 0;
  /// The template with this id.
  virtual std::optional<SummaryTemplate> find(const std::string& id) = 0;
  /// Writes name, prompt and privacy back and stamps `updatedAt`.
  virtual void update(SummaryTemplate& summaryTemplate) = 0;
  virtual void remove(const std::string& id) = 0;
  /// The owner's templates in order of creation.
  virtual std::vector<SummaryTemplate> ownedBy(const std::string& ownerId) = 0;
};

/// The SQLite form.
std::unique_ptr<SummaryTemplateStore> sqliteSummaryTemplateStore(Database& database);

}  // namespace tavrel::service
