#include <SQLiteCpp/Statement.h>

#include "service/storage/database.h"
#include "service/storage/sign_in_channels.h"

namespace tavrel::service {
namespace {

constexpr const char* qrColumns = "id, account_id, status, device, ip_address, expires_at";

QrSignIn readQr(SQLite::Statement& row) {
  return {row.getColumn(0).getString(), row.getColumn(1).getString(), row.getColumn(2).getString(),
          row.getColumn(3).getString(), row.getColumn(4).getString(), row.getColumn(5).getString()};
}

class SqliteSignInChannelStore final : public SignInChannelStore {
 public:
  explicit SqliteSignInChannelStore(Database& db) : database(db) {}

  void addQr(const QrSignIn& request, const std::string& tokenHash) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(db,
                               "INSERT INTO qr_login_requests (id, account_id, token_hash, status, "
                               "expires_at) VALUES (?, ?, ?, ?, ?)");
      insert.bind(1, request.id);
      insert.bind(2, request.accountId);
      insert.bind(3, tokenHash);
      insert.bind(4, request.status);
      insert.bind(5, request.expiresAt);
      insert.exec();
    });
  }

  std::optional<QrSignIn> qrByToken(const std::string& tokenHash) override {
    return findQr("token_hash", tokenHash);
  }

  std::optional<QrSignIn> qrById(const std::string& id) override { return findQr("id", id); }

  std::vector<QrSignIn> pendingQr(const std::string& accountId, const std::string& now) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement query(db, std::string("SELECT ") + qrColumns +
                                      " FROM qr_login_requests WHERE account_id = ? AND status = "
                                      "'scanned' AND expires_at > ? ORDER BY expires_at DESC");
      query.bind(1, accountId);
      query.bind(2, now);
      std::vector<QrSignIn> found;
      while (query.executeStep()) found.push_back(readQr(query));
      return found;
    });
  }

  bool moveQr(const std::string& id, const std::string& from, const std::string& to,
              const std::string& device, const std::string& ipAddress) override {
    return database.run([&](SQLite::Database& db) {
      SQLite::Statement change(db,
                               "UPDATE qr_login_requests SET status = ?, device = CASE WHEN ? = '' "
                               "THEN device ELSE ? END, ip_address = CASE WHEN ? = '' THEN "
                               "ip_address ELSE ? END WHERE id = ? AND status = ?");
      change.bind(1, to);
      change.bind(2, device);
      change.bind(3, device);
      change.bind(4, ipAddress);
      change.bind(5, ipAddress);
      change.bind(6, id);
      change.bind(7, from);
      return change.exec() == 1;
    });
  }

  void addCode(const std::string& codeHash, const ExtensionCode& code) override {
    database.run([&](SQLite::Database& db) {
      SQLite::Statement insert(
          db,
          "INSERT INTO extension_codes (code_hash, account_id, client_id, "
          "redirect_uri, code_challenge, expires_at) VALUES (?, ?, ?, ?, ?, ?)");
      insert.bind(1, codeHash);
      insert.bind(2, code.accountId);
      insert.bind(3, code.clientId);
      insert.bind(4, code.redirectUri);
      insert.bind(5, code.codeChallenge);
      insert.bind(6, code.expiresAt);
      insert.exec();
    });
  }

  std::optional<ExtensionCode> takeCode(const std::string& codeHash) override {
    return database.run([&](SQLite::Database& db) -> std::optional<ExtensionCode> {
      SQLite::Statement take(
          db, "UPDATE extension_codes SET used_at = ? WHERE code_hash = ? AND used_at IS NULL");
      take.bind(1, nowText());
      take.bind(2, codeHash);
      if (take.exec() != 1) return std::nullopt;
      SQLite::Statement query(db,
                              "SELECT account_id, client_id, redirect_uri, code_challenge, "
                              "expires_at FROM extension_codes WHERE code_hash = ?");
      query.bind(1, codeHash);
      query.executeStep();
      return ExtensionCode{query.getColumn(0).getString(), query.getColumn(1).getString(),
                           query.getColumn(2).getString(), query.getColumn(3).getString(),
                           query.getColumn(4).getString(), true};
    });
  }

 private:
  std::optional<QrSignIn> findQr(const std::string& column, const std::string& value) {
    return database.run([&](SQLite::Database& db) -> std::optional<QrSignIn> {
      SQLite::Statement query(db, std::string("SELECT ") + qrColumns +
                                      " FROM qr_login_requests WHERE " + column + " = ?");
      query.bind(1, value);
      if (!query.executeStep()) return std::nullopt;
      return readQr(query);
    });
  }

  Database& database;
};

}  // namespace

std::unique_ptr<SignInChannelStore> sqliteSignInChannelStore(Database& database) {
  return std::make_unique<SqliteSignInChannelStore>(database);
}

}  // namespace tavrel::service
