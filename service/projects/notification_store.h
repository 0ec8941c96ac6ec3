#pragma once
// Notifications of project events, written by any group of routes and read by the bell menu.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One notification as stored.
struct Notification {
  std::string id;
  std::string type;
  /// The fields the menu reads beside the type (see NotificationStore::notify).
  nlohmann::json payload = nlohmann::json::object();
  std::string createdAt;
  bool read = false;
};

/// The notification table.
class NotificationStore {
 public:
  virtual ~NotificationStore() = default;
  /// Writes an unread notification for `accountId`. `type` chooses the client's texts (for
  /// example "project_member_added_self"); `payload` is an object whose fields are shown on the
  /// notification as they are: the link (`project_id`, `project_name`, `entity_type`,
  /// `entity_id`, `recording_id`, `issue_id`, `task_id`), the actor (`actor_id`, `actor_name`,
  /// `actor_avatar_url`), `title` and `body` for types the client does not know, and `data`
  /// with the values put into the texts (`project_name`, `members`, `recording_name`, ...).
  virtual void notify(const std::string& accountId, const std::string& type,
                      const nlohmann::json& payload) = 0;
  /// The account's newest `limit` notifications, newest first.
  virtual std::vector<Notification> latest(const std::string& accountId, int limit) = 0;
  /// How many of the account's notifications are unread.
  virtual long long unreadCount(const std::string& accountId) = 0;
  /// Marks these notifications of the account read; all of them when `ids` is empty. Ids of
  /// other accounts are ignored.
  virtual void markRead(const std::string& accountId, const std::vector<std::string>& ids) = 0;
};

/// The SQLite form of the table.
std::unique_ptr<NotificationStore> sqliteNotificationStore(Database& database);

/// The notification as the client reads it: the payload's fields with `id`, `type`, `read`,
/// `created_at` and a `data` object.
nlohmann::json notificationJson(const Notification& notification);

}  // namespace tavrel::service
