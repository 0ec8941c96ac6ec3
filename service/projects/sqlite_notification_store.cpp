#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "service/projects/notification_store.h"
#include "service/storage/database.h"

namespace tavrel::service {
namespace {

class SqliteNotificationStore final : public NotificationStore {
 public:
  explicit SqliteNotificationStore(Database& db) : database(db) {}

  void notify(const std::string& accountId, const std::string& type,
              const nlohmann::json& payload) override {
    if (!payload.is_object()) throw std::invalid_argument("a notification's payload is an object");
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db,
                               "INSERT INTO notifications (id, account_id, type, payload, "
                               "created_at) VALUES (?, ?, ?, ?, ?)");
      insert.bind(1, newId());
      insert.bind(2, accountId);
      insert.bind(3, type);
      insert.bind(4, payload.dump());
      insert.bind(5, nowText());
      insert.exec();
    });
  }

  std::vector<Notification> latest(const std::string& accountId, int limit) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db,
                              "SELECT id, type, payload, created_at, read_at IS NOT NULL "
                              "FROM notifications WHERE account_id = ? "
                              "ORDER BY created_at DESC, rowid DESC LIMIT ?");
      query.bind(1, accountId);
      query.bind(2, limit);
      std::vector<Notification> found;
      while (query.executeStep()) {
        Notification notification{
            query.getColumn(0).getString(), query.getColumn(1).getString(),
            nlohmann::json::parse(query.getColumn(2).getString(), nullptr, false),
            query.getColumn(3).getString(), query.getColumn(4).getInt() != 0};
        if (!notification.payload.is_object()) notification.payload = nlohmann::json::object();
        found.push_back(std::move(notification));
      }
      return found;
    });
  }

  long long unreadCount(const std::string& accountId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(
          db, "SELECT count(*) FROM notifications WHERE account_id = ? AND read_at IS NULL");
      query.bind(1, accountId);
      query.executeStep();
      return query.getColumn(0).getInt64();
    });
  }

  void markRead(const std::string& accountId, const std::vector<std::string>& ids) override {
    const std::string now = nowText();
    database.run([&](SQLite::Database& db) {
      if (ids.empty()) {
        SQLite::Statement change(db,
                                 "UPDATE notifications SET read_at = ? "
                                 "WHERE account_id = ? AND read_at IS NULL");
        change.bind(1, now);
        change.bind(2, accountId);
        change.exec();
        return;
      }
      SQLite::Transaction transaction(db);
      SQLite::Statement change(db,
                               "UPDATE notifications SET read_at = ? "
                               "WHERE account_id = ? AND id = ? AND read_at IS NULL");
      for (const auto& id : ids) {
        change.bind(1, now);
        change.bind(2, accountId);
        change.bind(3, id);
        change.exec();
        change.reset();
      }
      transaction.commit();
    });
  }

 private:
  Database& database;
};

}  // namespace

std::unique_ptr<NotificationStore> sqliteNotificationStore(Database& database) {
  return std::make_unique<SqliteNotificationStore>(database);
}

nlohmann::json notificationJson(const Notification& notification) {
  nlohmann::json item = notification.payload;
  item["id"] = notification.id;
  item["type"] = notification.type;
  item["read"] = notification.read;
  item["created_at"] = notification.createdAt;
  if (!item.contains("data") || !item["data"].is_object()) item["data"] = nlohmann::json::object();
  return item;
}

}  // namespace tavrel::service
