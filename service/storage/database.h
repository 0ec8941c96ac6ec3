#pragma once
// The service's one SQLite file: opened in WAL mode with foreign keys on, brought to the newest
// schema by numbered migrations, and shared by every store: writes on one connection under one
// lock, reads on a few read-only connections beside it (WAL lets them run at once).

#include <SQLiteCpp/Database.h>
#include <condition_variable>
#include <filesystem>
#include <memory>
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

  /// Runs `work` with a read-only connection of its own, waiting while all are busy; it sees
  /// every write committed before it started. For reads that need no transaction with a write.
  template <typename Work>
  auto read(Work&& work) {
    const Reader reader(*this);
    return std::forward<Work>(work)(*reader.connection);
  }

  /// The schema version now in the file.
  int schemaVersion();

 private:
  // Sets SQLite up for the process before its first connection: without the memory statistics
  // (one process-wide lock on every allocation, which the reading threads would queue on).
  struct ProcessSettings {
    ProcessSettings();
  };

  // One read-only connection lent out for as long as it lives.
  struct Reader {
    explicit Reader(Database& database);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Database& database;
    SQLite::Database* connection;
  };

  ProcessSettings settings;
  std::mutex mutex;
  SQLite::Database connection;
  std::vector<std::unique_ptr<SQLite::Database>> readers;
  std::mutex readersMutex;
  std::condition_variable readerReturned;
  std::vector<SQLite::Database*> idleReaders;
};

/// A new random identifier: 32 lower-case hex digits.
std::string newId();
/// The current time as "YYYY-MM-DDTHH:MM:SSZ" (UTC).
std::string nowText();
/// `seconds` from now, in the same form.
std::string timeTextIn(long long seconds);

}  // namespace tavrel::service
