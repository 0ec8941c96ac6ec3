#pragma once
// Sign-in sessions: an access token plus a rotating refresh token whose reuse ends the session.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/api/context.h"

namespace tavrel::service {

/// A session reply for `account`: access and refresh tokens and the user record. A refresh token
/// is new in a new `familyId` unless one is given (rotation).
nlohmann::json openSession(const ServiceContext& context, const Account& account,
                           const std::string& familyId = {});

/// Rotates `refreshToken`: a new session reply in the same family, or an ApiError 401. A token
/// used a second time revokes its whole family (it was stolen or replayed).
nlohmann::json rotateSession(const ServiceContext& context, const std::string& refreshToken);

/// The account behind a bearer access token, when it may still use the service.
std::optional<Account> accountForToken(const ServiceContext& context, const std::string& token);

/// True when the account may sign in (enabled, not locked, not deleted).
bool mayUseService(const Account& account);

}  // namespace tavrel::service
