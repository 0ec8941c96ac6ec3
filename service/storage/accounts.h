#pragma once
// Accounts and their refresh tokens, behind interfaces so another database can take SQLite's
// place.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One account as stored.
struct Account {
  std::string id;
  std::string email;
  std::string name;
  /// Argon2id hash in libsodium's string form.
  std::string passwordHash;
  /// False while an administrator has not enabled the account.
  bool enabled = false;
  bool locked = false;
  bool isAdmin = false;
  bool forceChangePassword = false;
  /// The user's own settings: language, timezone, ui_style, recording_dock_layout,
  /// summary_template_id.
  nlohmann::json settings = nlohmann::json::object();
  /// Stored picture's file name inside the data folder, or empty.
  std::string avatarFile;
  std::string createdAt;
  /// Set once the account was deleted; such accounts cannot sign in or register again.
  std::optional<std::string> deletedAt;
};

/// The account table.
class AccountStore {
 public:
  virtual ~AccountStore() = default;
  /// Adds `account` (its id and creation time are filled in); false when the e-mail is taken.
  virtual bool create(Account& account) = 0;
  /// The account with this e-mail (any case), deleted ones included.
  virtual std::optional<Account> findByEmail(const std::string& email) = 0;
  /// The account with this id, deleted ones included.
  virtual std::optional<Account> findById(const std::string& id) = 0;
  /// Writes every field of `account` back.
  virtual void update(const Account& account) = 0;
  /// Removes the row (only for accounts that never became active).
  virtual void erase(const std::string& id) = 0;
  /// Live accounts whose name or e-mail contains `text` (any case), at most `limit`.
  virtual std::vector<Account> search(const std::string& text, int limit) = 0;
};

/// A refresh token's row, looked up by the hash of the token.
struct RefreshToken {
  std::string accountId;
  /// Every token rotated from one sign-in shares a family; reuse revokes the family.
  std::string familyId;
  std::string expiresAt;
  bool used = false;
  bool revoked = false;
};

/// The refresh-token table.
class RefreshTokenStore {
 public:
  virtual ~RefreshTokenStore() = default;
  /// Stores a new token's hash.
  virtual void add(const std::string& tokenHash, const RefreshToken& token) = 0;
  /// The token with this hash.
  virtual std::optional<RefreshToken> find(const std::string& tokenHash) = 0;
  /// Marks the token used; false when it already was (a concurrent rotation won).
  virtual bool markUsed(const std::string& tokenHash) = 0;
  /// Revokes every token of a family.
  virtual void revokeFamily(const std::string& familyId) = 0;
  /// True when the family was revoked (signed out, or a reused token was seen).
  virtual bool familyRevoked(const std::string& familyId) = 0;
  /// Revokes every token of an account.
  virtual void revokeAccount(const std::string& accountId) = 0;
  /// Revokes every token of an account outside the family `keepFamilyId` (its other sign-ins).
  virtual void revokeAccountExcept(const std::string& accountId,
                                   const std::string& keepFamilyId) = 0;
};

/// SQLite forms of both tables.
std::unique_ptr<AccountStore> sqliteAccountStore(Database& database);
std::unique_ptr<RefreshTokenStore> sqliteRefreshTokenStore(Database& database);

}  // namespace tavrel::service
