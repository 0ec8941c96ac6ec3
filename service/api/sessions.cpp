#include "service/api/sessions.h"

#include "base/text.h"
#include "service/api/call.h"
#include "service/api/user_record.h"

namespace tavrel::service {

namespace {

constexpr long long refreshLifetimeSeconds = 30LL * 24 * 60 * 60;

}  // namespace

ApiError tooManyAttempts(long long retryAfterSeconds) {
  ApiError error(429, "too_many_attempts");
  error.headers["Retry-After"] = std::to_string(retryAfterSeconds);
  return error;
}

std::string currentSessionId(const ServiceContext& context, const http::Request& request) {
  const std::string authorization = request.headers.get("Authorization");
  if (text::asciiLower(authorization.substr(0, 7)) != "bearer ") return {};
  const auto claims = context.accessTokens.verify(authorization.substr(7), unixNow());
  return claims ? claims->sessionId : std::string();
}

std::optional<Account> accountWithPassword(AccountStore& accounts, const std::string& email,
                                           const std::string& password, PasswordCost cost) {
  auto account = accounts.findByEmail(email);
  if (account && account->deletedAt) account.reset();
  const bool matches =
      verifyPassword(password, account ? account->passwordHash : unusablePasswordHash(cost));
  if (!matches) return std::nullopt;
  return account;
}

Account checkPassword(const ServiceContext& context, const std::string& peer,
                      const std::string& email, const std::string& password) {
  const std::string key = text::asciiLower(email);
  const auto now = LoginThrottle::Clock::now();
  if (const auto wait = context.loginThrottle.retryAfter(key, peer, now)) {
    throw tooManyAttempts(*wait);
  }
  const auto account = accountWithPassword(context.accounts, email, password, context.passwordCost);
  if (!account) {
    context.loginThrottle.recordFailure(key, peer, now);
    throw ApiError(401, "invalid_credentials");
  }
  context.loginThrottle.recordSuccess(key);
  return *account;
}

Account signInWithPassword(const ServiceContext& context, const std::string& peer,
                           const std::string& email, const std::string& password) {
  const Account account = checkPassword(context, peer, email, password);
  if (account.locked) throw ApiError(403, "account_locked");
  if (!account.enabled) throw ApiError(403, "account_not_enabled");
  return account;
}

std::string givenPassword(const nlohmann::json& body, std::string_view field) {
  const auto found = body.find(field);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool mayUseService(const Account& account) {
  return account.enabled && !account.locked && !account.deletedAt;
}

nlohmann::json openSession(const ServiceContext& context, const Account& account,
                           const std::string& familyId) {
  const std::string refreshToken = newSecret();
  const std::string family = familyId.empty() ? newId() : familyId;
  context.refreshTokens.add(secretHash(refreshToken),
                            {account.id, family, timeTextIn(refreshLifetimeSeconds), false, false});
  return {{"access_token", context.accessTokens.issue(account.id, family, unixNow())},
          {"refresh_token", refreshToken},
          {"token_type", "bearer"},
          {"user", userRecord(account)},
          {"force_change_password", account.forceChangePassword}};
}

nlohmann::json rotateSession(const ServiceContext& context, const std::string& refreshToken) {
  const std::string hash = secretHash(refreshToken);
  const auto token = context.refreshTokens.find(hash);
  if (!token || token->revoked || token->expiresAt <= nowText()) {
    throw ApiError(401, "invalid_refresh_token");
  }
  if (token->used || !context.refreshTokens.markUsed(hash)) {
    context.refreshTokens.revokeFamily(token->familyId);
    throw ApiError(401, "refresh_token_reused");
  }
  const auto account = context.accounts.findById(token->accountId);
  if (!account || !mayUseService(*account)) throw ApiError(401, "invalid_refresh_token");
  auto session = openSession(context, *account, token->familyId);
  session.erase("force_change_password");
  return session;
}

std::optional<Account> accountForToken(const ServiceContext& context, const std::string& token) {
  const auto claims = context.accessTokens.verify(token, unixNow());
  if (!claims) return std::nullopt;
  if (context.refreshTokens.familyRevoked(claims->sessionId)) return std::nullopt;
  auto account = context.accounts.findById(claims->accountId);
  if (!account || !mayUseService(*account)) return std::nullopt;
  return account;
}

}  // namespace tavrel::service
