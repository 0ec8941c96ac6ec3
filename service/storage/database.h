#pragma once
// The service's one SQLite file: opened in WAL mode with foreign keys on, brought to the newest
// schema by numbered migrations, and shared by every store under one lock.

#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::service {

/// One schema step: applied once, in order of `version`.
struct Migration {
  /// Position in the order; the file's number.
  int version;
  /// The statements of the step.
  std::string sql;
};

/// The migrations compiled into the service, in order.
const std::vector<Migration>& builtInMigrations();

/// The database and its lock. Stores run their statements inside `run`.
class Database {
 public:
  /// Opens (or creates) `file` and applies the migrations it lacks, each in a transaction;
  /// throws std::runtime_error naming the file and the failing step.
  Database(const std::filesystem::path& file, const std::vector<Migration>& migrations);

  /// Runs `work` with the connection while holding the lock; returns what it returns.
  template <typename Work>
  auto run(Work&& work) {
    std::lock_guard lock(mutex);
    return std::forward<Work>(work)(connection);
  }

  /// The schema version now in the file.
  int schemaVersion();

 private:
  std::mutex mutex;
  SQLite::Database connection;
};

/// A new random identifier: 32 lower-case hex digits.
std::string newId();
/// The current time as "YYYY-MM-DDTHH:MM:SSZ" (UTC).
std::string nowText();
/// `seconds` from now, in the same form.
std::string timeTextIn(long long seconds);

}  // namespace tavrel::service
