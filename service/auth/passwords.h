#pragma once
// Password hashing with Argon2id (libsodium's string form carries the salt and costs).

#include <string>

namespace tavrel::service {

/// How much work one hash costs. Tests use the smallest; the service libsodium's interactive level.
struct PasswordCost {
  unsigned long long operations;
  std::size_t memoryBytes;
};

/// libsodium's interactive cost.
PasswordCost interactivePasswordCost();
/// The smallest cost libsodium allows, for tests.
PasswordCost minimalPasswordCost();

/// The Argon2id hash of `password`; throws std::runtime_error when memory runs out.
std::string hashPassword(const std::string& password, PasswordCost cost);
/// True when `password` matches `hash`.
bool verifyPassword(const std::string& password, const std::string& hash);

/// A hash of `cost` that no password matches (of a random one, made once per cost): sign-in
/// verifies against it when the account is unknown, so that answer takes as long as a wrong
/// password and does not tell which addresses have accounts.
const std::string& unusablePasswordHash(PasswordCost cost);

/// How many times verifyPassword ran in this process.
std::size_t passwordVerificationsForTesting();

/// A random password of `length` letters and digits.
std::string randomPassword(std::size_t length);

}  // namespace tavrel::service
