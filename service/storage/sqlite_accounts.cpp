#include <SQLiteCpp/Statement.h>

#include <memory>

#include "service/storage/accounts.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"

namespace tavrel::service {
namespace {

constexpr const char* accountColumns =
    "id, email, name, password_hash, enabled, locked, is_admin, force_change_password, "
    "settings, avatar_file, created_at, deleted_at";

Account readAccount(SQLite::Statement& row) {
  Account account;
  account.id = row.getColumn(0).getString();
  account.email = row.getColumn(1).getString();
  account.name = row.getColumn(2).getString();
  account.passwordHash = row.getColumn(3).getString();
  account.enabled = row.getColumn(4).getInt() != 0;
  account.locked = row.getColumn(5).getInt() != 0;
  account.isAdmin = row.getColumn(6).getInt() != 0;
  account.forceChangePassword = row.getColumn(7).getInt() != 0;
  account.settings = jsonColumn(row.getColumn(8), nlohmann::json::object());
  if (!account.settings.is_object()) account.settings = nlohmann::json::object();
  account.avatarFile = row.getColumn(9).getString();
  account.createdAt = row.getColumn(10).getString();
  account.deletedAt = optionalColumn(row.getColumn(11));
  return account;
}

std::optional<Account> findOne(Database& database, const std::string& where,
                               const std::string& value) {
  return database.read([&](SQLite::Database& db) {
    return readRow(
        db, std::string("SELECT ") + accountColumns + " FROM accounts WHERE " + where + " = ?",
        readAccount, value);
  });
}

class SqliteAccountStore final : public AccountStore {
 public:
  explicit SqliteAccountStore(Database& db) : database(db) {}

  bool create(Account& account) override {
    account.id = newId();
    account.createdAt = nowText();
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement exists(db, "SELECT 1 FROM accounts WHERE email = ?");
      exists.bind(1, account.email);
      if (exists.executeStep()) return false;
      SQLite::Statement insert(db, std::string("INSERT INTO accounts (") + accountColumns +
                                       ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
      bindAll(insert, account);
      insert.exec();
      return true;
    });
  }

  std::optional<Account> findByEmail(const std::string& email) override {
    return findOne(database, "email", email);
  }

  std::optional<Account> findById(const std::string& id) override {
    return findOne(database, "id", id);
  }

  void update(const Account& account) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement change(
          db,
          "UPDATE accounts SET id = ?, email = ?, name = ?, password_hash = ?, enabled = ?, "
          "locked = ?, is_admin = ?, force_change_password = ?, settings = ?, avatar_file = ?, "
          "created_at = ?, deleted_at = ? WHERE id = ?1");
      bindAll(change, account);
      change.exec();
    });
  }

  void erase(const std::string& id) override {
    database.run(
        [&](SQLite::Database& db) { execute(db, "DELETE FROM accounts WHERE id = ?", id); });
  }

  std::vector<Account> search(const std::string& text, int limit) override {
    return database.run([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + accountColumns +
                          " FROM accounts WHERE deleted_at IS NULL AND (instr(lower(name), "
                          "lower(?1)) > 0 OR instr(lower(email), lower(?1)) > 0) ORDER BY name "
                          "LIMIT ?2",
                      readAccount, text, limit);
    });
  }

 private:
  static void bindAll(SQLite::Statement& statement, const Account& account) {
    bindValues(statement, account.id, account.email, account.name, account.passwordHash,
               account.enabled, account.locked, account.isAdmin, account.forceChangePassword,
               account.settings.dump(), account.avatarFile, account.createdAt, account.deletedAt);
  }

  Database& database;
};

class SqliteRefreshTokenStore final : public RefreshTokenStore {
 public:
  explicit SqliteRefreshTokenStore(Database& db) : database(db) {}

  void add(const std::string& tokenHash, const RefreshToken& token) override {
    database.run([&](SQLite::Database& db) {
      execute(db,
              "INSERT INTO refresh_tokens (token_hash, account_id, family_id, expires_at) "
              "VALUES (?, ?, ?, ?)",
              tokenHash, token.accountId, token.familyId, token.expiresAt);
    });
  }

  std::optional<RefreshToken> find(const std::string& tokenHash) override {
    return database.run([&](SQLite::Database& db) {
      return readRow(
          db,
          "SELECT account_id, family_id, expires_at, used_at IS NOT NULL, revoked_at IS NOT NULL "
          "FROM refresh_tokens WHERE token_hash = ?",
          [](SQLite::Statement& row) {
            return RefreshToken{row.getColumn(0).getString(), row.getColumn(1).getString(),
                                row.getColumn(2).getString(), row.getColumn(3).getInt() != 0,
                                row.getColumn(4).getInt() != 0};
          },
          tokenHash);
    });
  }

  bool markUsed(const std::string& tokenHash) override {
    return database.run([&](SQLite::Database& db) {
      return execute(db,
                     "UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS "
                     "NULL",
                     nowText(), tokenHash) == 1;
    });
  }

  void revokeFamily(const std::string& familyId) override { revoke("family_id", familyId); }

  bool familyRevoked(const std::string& familyId) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(
          db,
          "SELECT 1 FROM refresh_tokens WHERE family_id = ? AND revoked_at IS NOT NULL LIMIT 1");
      query.bind(1, familyId);
      return query.executeStep();
    });
  }

  void revokeAccount(const std::string& accountId) override { revoke("account_id", accountId); }

  void revokeAccountExcept(const std::string& accountId, const std::string& keepFamilyId) override {
    database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE refresh_tokens SET revoked_at = ? WHERE account_id = ? AND family_id <> ? "
              "AND revoked_at IS NULL",
              nowText(), accountId, keepFamilyId);
    });
  }

 private:
  void revoke(const std::string& column, const std::string& value) {
    database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE refresh_tokens SET revoked_at = ? WHERE " + column +
                  " = ? AND revoked_at IS NULL",
              nowText(), value);
    });
  }

  Database& database;
};

}  // namespace

std::unique_ptr<AccountStore> sqliteAccountStore(Database& database) {
  return std::make_unique<SqliteAccountStore>(database);
}

std::unique_ptr<RefreshTokenStore> sqliteRefreshTokenStore(Database& database) {
  return std::make_unique<SqliteRefreshTokenStore>(database);
}

}  // namespace tavrel::service
