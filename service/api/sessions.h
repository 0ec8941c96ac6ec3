#pragma once
// Sign-in sessions: an access token plus a rotating refresh token whose reuse ends the session.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/api/call.h"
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

/// 429 "too_many_attempts" with Retry-After: the throttle's answer.
ApiError tooManyAttempts(long long retryAfterSeconds);

/// The sign-in (`sid`) of the request's bearer access token; empty when it carries no valid one.
std::string currentSessionId(const ServiceContext& context, const http::Request& request);

/// The live account with this e-mail and password. A password is always verified, against an
/// unusable hash of `cost` when there is no such account, so unknown addresses answer as slowly
/// as wrong passwords.
std::optional<Account> accountWithPassword(AccountStore& accounts, const std::string& email,
                                           const std::string& password, PasswordCost cost);

/// accountWithPassword with the throttle applied: ApiError 429 (with Retry-After) when
/// throttled, 401 "invalid_credentials" otherwise. Does not check whether the account is enabled.
Account checkPassword(const ServiceContext& context, const std::string& peer,
                      const std::string& email, const std::string& password);

/// checkPassword, then 403 "account_locked" or "account_not_enabled" unless the account may use
/// the service.
Account signInWithPassword(const ServiceContext& context, const std::string& peer,
                           const std::string& email, const std::string& password);

/// A text field of `body`, or empty when it is missing or not text (passwords are never trimmed).
std::string givenPassword(const nlohmann::json& body, std::string_view field);

/// True when the account may sign in (enabled, not locked, not deleted).
bool mayUseService(const Account& account);

}  // namespace tavrel::service
