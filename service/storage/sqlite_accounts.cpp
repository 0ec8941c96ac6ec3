#include <SQLiteCpp/Statement.h>

#include <memory>

#include "service/storage/accounts.h"
#include "service/storage/database.h"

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
  account.settings = nlohmann::json::parse(row.getColumn(8).getString(), nullptr, false);
  if (!account.settings.is_object()) account.settings = nlohmann::json::object();
  account.avatarFile = row.getColumn(9).getString();
  account.createdAt = row.getColumn(10).getString();
  if (!row.getColumn(11).isNull()) account.deletedAt = row.getColumn(11).getString();
  return account;
}

std::optional<Account> findOne(Database& database, const std::string& where,
                               const std::string& value) {
  return database.run([&](SQLite::Database& db) -> std::optional<Account> {
    SQLite::Statement query(
        db, std::string("SELECT ") + accountColumns + " FROM accounts WHERE " + where + " = ?");
    query.bind(1, value);
    if (!query.executeStep()) return std::nullopt;
    return readAccount(query);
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
    database.run([&](SQLite::Database& db) {
      SQLite::Statement remove(db, "DELETE FROM accounts WHERE id = ?");
      remove.bind(1, id);
      remove.exec();
    });
  }

  std::vector<Account> search(const std::string& text, int limit) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(
          db, std::string("SELECT ") + accountColumns +
                  " FROM accounts WHERE deleted_at IS NULL AND (instr(lower(name), lower(?1)) > 0 "
                  "OR instr(lower(email), lower(?1)) > 0) ORDER BY name LIMIT ?2");
      query.bind(1, text);
      query.bind(2, limit);
      std::vector<Account> found;
      while (query.executeStep()) found.push_back(readAccount(query));
      return found;
    });
  }

 private:
  static void bindAll(SQLite::Statement& statement, const Account& account) {
    statement.bind(1, account.id);
    statement.bind(2, account.email);
    statement.bind(3, account.name);
    statement.bind(4, account.passwordHash);
    statement.bind(5, account.enabled ? 1 : 0);
    statement.bind(6, account.locked ? 1 : 0);
    statement.bind(7, account.isAdmin ? 1 : 0);
    statement.bind(8, account.forceChangePassword ? 1 : 0);
    statement.bind(9, account.settings.dump());
    statement.bind(10, account.avatarFile);
    statement.bind(11, account.createdAt);
    if (account.deletedAt) {
      statement.bind(12, *account.deletedAt);
    } else {
      statement.bind(12);
    }
  }

  Database& database;
};

class SqliteRefreshTokenStore final : public RefreshTokenStore {
 public:
  explicit SqliteRefreshTokenStore(Database& db) : database(db) {}

  void add(const std::string& tokenHash, const RefreshToken& token) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db,
                               "INSERT INTO refresh_tokens (token_hash, account_id, family_id, "
                               "expires_at) VALUES (?, ?, ?, ?)");
      insert.bind(1, tokenHash);
      insert.bind(2, token.accountId);
      insert.bind(3, token.familyId);
      insert.bind(4, token.expiresAt);
      insert.exec();
    });
  }

  std::optional<RefreshToken> find(const std::string& tokenHash) override {
    return database.run([&](SQLite::Database& db) -> std::optional<RefreshToken> {
      SQLite::Statement query(db,
                              "SELECT account_id, family_id, expires_at, used_at IS NOT NULL, "
                              "revoked_at IS NOT NULL FROM refresh_tokens WHERE token_hash = ?");
      query.bind(1, tokenHash);
      if (!query.executeStep()) return std::nullopt;
      return RefreshToken{query.getColumn(0).getString(), query.getColumn(1).getString(),
                          query.getColumn(2).getString(), query.getColumn(3).getInt() != 0,
                          query.getColumn(4).getInt() != 0};
    });
  }

  bool markUsed(const std::string& tokenHash) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement change(
          db, "UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ? AND used_at IS NULL");
      change.bind(1, nowText());
      change.bind(2, tokenHash);
      return change.exec() == 1;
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

 private:
  void revoke(const std::string& column, const std::string& value) {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement change(db, "UPDATE refresh_tokens SET revoked_at = ? WHERE " + column +
                                       " = ? AND revoked_at IS NULL");
      change.bind(1, nowText());
      change.bind(2, value);
      change.exec();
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
