#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"
#include "service/storage/summary_templates.h"

namespace tavrel::service {
namespace {

constexpr const char* templateColumns =
    "id, owner_id, name, prompt, privacy, created_at, updated_at";

SummaryTemplate readTemplate(SQLite::Statement& row) {
  return {row.getColumn(0).getString(),
          row.getColumn(1).getString(),
          row.getColumn(2).getString(),
          row.getColumn(3).getString(),
          jsonColumn(row.getColumn(4), nlohmann::json::object()),
          row.getColumn(5).getString(),
          row.getColumn(6).getString()};
}

class SqliteSummaryTemplateStore final : public SummaryTemplateStore {
 public:
  explicit SqliteSummaryTemplateStore(Database& db) : database(db) {}

  void add(SummaryTemplate& summaryTemplate) override {
    summaryTemplate.id = newId();
    summaryTemplate.createdAt = nowText();
    summaryTemplate.updatedAt = summaryTemplate.createdAt;
    database.run([&](SQLite::Database& db) {
      execute(db,
              std::string("INSERT INTO summary_templates (") + templateColumns +
                  ") VALUES (?,?,?,?,?,?,?)",
              summaryTemplate.id, summaryTemplate.ownerId, summaryTemplate.name,
              summaryTemplate.prompt, summaryTemplate.privacy, summaryTemplate.createdAt,
              summaryTemplate.updatedAt);
    });
  }

  std::optional<SummaryTemplate> find(const std::string& id) override {
    return database.run([&](SQLite::Database& db) {
      return readRow(
          db, std::string("SELECT ") + templateColumns + " FROM summary_templates WHERE id = ?",
          readTemplate, id);
    });
  }

  void update(SummaryTemplate& summaryTemplate) override {
    summaryTemplate.updatedAt = nowText();
    database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE summary_templates SET name = ?, prompt = ?, privacy = ?, updated_at = ? "
              "WHERE id = ?",
              summaryTemplate.name, summaryTemplate.prompt, summaryTemplate.privacy,
              summaryTemplate.updatedAt, summaryTemplate.id);
    });
  }

  void remove(const std::string& id) override {
    database.run([&](SQLite::Database& db) {
      execute(db, "DELETE FROM summary_templates WHERE id = ?", id);
    });
  }

  std::vector<SummaryTemplate> ownedBy(const std::string& ownerId) override {
    return database.run([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + templateColumns +
                          " FROM summary_templates WHERE owner_id = ? ORDER BY created_at, rowid",
                      readTemplate, ownerId);
    });
  }

 private:
  Database& database;
};

}  // namespace

std::unique_ptr<SummaryTemplateStore> sqliteSummaryTemplateStore(Database& database) {
  return std::make_unique<SqliteSummaryTemplateStore>(database);
}

}  // namespace tavrel::service
