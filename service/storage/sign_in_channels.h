#pragma once
// The two ways to sign in without typing a password here: a QR code shown by a signed-in device
// and scanned by another, and the browser extension's authorisation code (PKCE). Both keep only
// hashes of their secrets.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One QR sign-in: issued to the account that shows the code, scanned by another device,
/// then approved or rejected by the account, then used once.
struct QrSignIn {
  std::string id;
  std::string accountId;
  /// "issued", "scanned", "approved", "rejected" or "used".
  std::string status;
  std::string device;
  std::string ipAddress;
  std::string expiresAt;
};

/// An extension's authorisation code.
struct ExtensionCode {
  std::string accountId;
  std::string clientId;
  std::string redirectUri;
  std::string codeChallenge;
  std::string expiresAt;
  bool used = false;
};

/// The tables of both.
class SignInChannelStore {
 public:
  virtual ~SignInChannelStore() = default;
  /// Stores a new QR sign-in whose token hashes to `tokenHash`.
  virtual void addQr(const QrSignIn& request, const std::string& tokenHash) = 0;
  /// The QR sign-in of a token.
  virtual std::optional<QrSignIn> qrByToken(const std::string& tokenHash) = 0;
  /// The QR sign-in with this id.
  virtual std::optional<QrSignIn> qrById(const std::string& id) = 0;
  /// Scanned, unexpired requests waiting for the account's answer, newest first.
  virtual std::vector<QrSignIn> pendingQr(const std::string& accountId, const std::string& now) = 0;
  /// Moves a request from `from` to `to` (with the device and address when scanning); false when
  /// it was no longer in `from`.
  virtual bool moveQr(const std::string& id, const std::string& from, const std::string& to,
                      const std::string& device = {}, const std::string& ipAddress = {}) = 0;
  /// Stores a new code by its hash.
  virtual void addCode(const std::string& codeHash, const ExtensionCode& code) = 0;
  /// Takes a code once: its row, marked used; none when unknown or already used.
  virtual std::optional<ExtensionCode> takeCode(const std::string& codeHash) = 0;
};

/// The SQLite form.
std::unique_ptr<SignInChannelStore> sqliteSignInChannelStore(Database& database);

}  // namespace tavrel::service
