#include "service/api/sessions.h"

#include "service/api/call.h"
#include "service/api/user_record.h"

namespace tavrel::service {

namespace {

constexpr long long refreshLifetimeSeconds = 30LL * 24 * 60 * 60;

}  // namespace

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
