#include <SQLiteCpp/Statement.h>

#include "service/projects/project_history.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"

namespace tavrel::service {
namespace {

// The conditions shared by the page and its count; ?1 project, ?2 actor, ?3 text.
constexpr const char* matching =
    " FROM project_events WHERE (?1 IS NULL OR project_id = ?1) "
    "AND (?2 IS NULL OR actor_id = ?2) "
    "AND (?3 = '' OR instr(lower(type || ' ' || payload), lower(?3)) > 0)";

void bindQuery(SQLite::Statement& statement, const HistoryQuery& query) {
  bindValue(statement, 1, query.projectId);
  bindValue(statement, 2, query.actorId);
  statement.bind(3, query.text);
}

class SqliteProjectHistory final : public ProjectHistory {
 public:
  explicit SqliteProjectHistory(Database& db) : database(db) {}

  void record(const std::string& projectId, const std::string& actorId, const std::string& type,
              const nlohmann::json& payload) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db,
                               "INSERT INTO project_events (id, project_id, actor_id, type, "
                               "payload, created_at) VALUES (?, ?, ?, ?, ?, ?)");
      insert.bind(1, newId());
      insert.bind(2, projectId);
      insert.bind(3, actorId);
      insert.bind(4, type);
      insert.bind(5, payload.dump());
      insert.bind(6, nowText());
      insert.exec();
    });
  }

  HistoryPage page(const HistoryQuery& query) override {
    return database.run([&](SQLite::Database& db) {
      HistoryPage page;
      SQLite::Statement count(db, std::string("SELECT count(*)") + matching);
      bindQuery(count, query);
      count.executeStep();
      page.total = count.getColumn(0).getInt64();

      SQLite::Statement rows(db, std::string("SELECT id, project_id, actor_id, type, payload, "
                                             "created_at") +
                                     matching +
                                     " ORDER BY created_at DESC, rowid DESC LIMIT ?4 OFFSET ?5");
      bindQuery(rows, query);
      rows.bind(4, static_cast<std::int64_t>(query.pageSize));
      rows.bind(5, static_cast<std::int64_t>((query.page - 1) * query.pageSize));
      while (rows.executeStep()) {
        auto item = nlohmann::json::parse(rows.getColumn(4).getString(), nullptr, false);
        if (!item.is_object()) item = nlohmann::json::object();
        item["id"] = rows.getColumn(0).getString();
        item["project_id"] = rows.getColumn(1).getString();
        const auto actor = optionalColumn(rows.getColumn(2));
        item["actor_id"] = actor ? nlohmann::json(*actor) : nlohmann::json(nullptr);
        item["type"] = rows.getColumn(3).getString();
        item["created_at"] = rows.getColumn(5).getString();
        if (!item.contains("data") || !item["data"].is_object()) {
          item["data"] = nlohmann::json::object();
        }
        page.items.push_back(std::move(item));
      }
      return page;
    });
  }

 private:
  Database& database;
};

}  // namespace

std::unique_ptr<ProjectHistory> sqliteProjectHistory(Database& database) {
  return std::make_unique<SqliteProjectHistory>(database);
}

}  // namespace tavrel::service
