#pragma once
// The projects' activity log: every change the project routes make, with who made it. Read as a
// project's history and as an account's own history.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// Which events a page of history holds.
struct HistoryQuery {
  /// Only this project's events.
  std::optional<std::string> projectId;
  /// Only the events this account made.
  std::optional<std::string> actorId;
  /// Part of the type or the recorded values, any case; empty: any.
  std::string text;
  /// 1-based.
  long long page = 1;
  long long pageSize = 20;
};

/// One page of events, newest first, as the client reads them.
struct HistoryPage {
  /// Each event in the form of a notification (id, type, created_at, project_id, actor_id,
  /// actor_name, data, ...).
  nlohmann::json items = nlohmann::json::array();
  long long total = 0;
};

/// The activity log.
class ProjectHistory {
 public:
  virtual ~ProjectHistory() = default;
  /// Adds an event of `type` (a notification type) to the project's log; `payload` holds the
  /// event's fields like a notification's (project_name, actor_name, data, ...).
  virtual void record(const std::string& projectId, const std::string& actorId,
                      const std::string& type, const nlohmann::json& payload) = 0;
  /// A page of events.
  virtual HistoryPage page(const HistoryQuery& query) = 0;
};

/// The SQLite form of the log.
std::unique_ptr<ProjectHistory> sqliteProjectHistory(Database& database);

}  // namespace tavrel::service
