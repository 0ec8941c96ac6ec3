#include "service/storage/database.h"

#include <SQLiteCpp/Transaction.h>
#include <sodium.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace tavrel::service {

namespace {

// As many as the service's route threads, so no route waits for another's read.
constexpr int readConnections = 4;

}  // namespace

Database::ProcessSettings::ProcessSettings() {
  static const bool once = [] {
    // Refused (and harmless) once SQLite has started; the first database comes first.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)once;
}

Database::Database(const std::filesystem::path& file, const std::vector<Migration>& migrations)
    : connection(file.string(),
                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {
  connection.exec("PRAGMA journal_mode=WAL");
  connection.exec("PRAGMA foreign_keys=ON");
  connection.exec("PRAGMA synchronous=NORMAL");
  connection.setBusyTimeout(5000);
  const int current = schemaVersion();
  for (const Migration& step : migrations) {
    if (step.version <= current) continue;
    try {
      SQLite::Transaction transaction(connection);
      connection.exec(step.sql);
      connection.exec("PRAGMA user_version=" + std::to_string(step.version));
      transaction.commit();
    } catch (const std::exception& error) {
      throw std::runtime_error("cannot migrate " + file.string() + " to schema " +
                               std::to_string(step.version) + ": " + error.what());
    }
  }
  for (int i = 0; i < readConnections; ++i) {
    auto reader = std::make_unique<SQLite::Database>(file.string(),
                                                     SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
    reader->setBusyTimeout(5000);
    // Pages read straight from the file's mapping rather than copied in by a call each.
    reader->exec("PRAGMA mmap_size=1073741824");
    idleReaders.push_back(reader.get());
    readers.push_back(std::move(reader));
  }
}

Database::Reader::Reader(Database& database) : database(database) {
  std::unique_lock lock(database.readersMutex);
  database.readerReturned.wait(lock, [&] { return !database.idleReaders.empty(); });
  connection = database.idleReaders.back();
  database.idleReaders.pop_back();
}

Database::Reader::~Reader() {
  {
    std::lock_guard lock(database.readersMutex);
    database.idleReaders.push_back(connection);
  }
  database.readerReturned.notify_one();
}

int Database::schemaVersion() {
  return connection.execAndGet("PRAGMA user_version").getInt();
}

std::string newId() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

std::string timeTextIn(long long seconds) {
  const std::time_t when =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string nowText() {
  return timeTextIn(0);
}

}  // namespace tavrel::service
