#include "service/auth/passwords.h"

#include <sodium.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tavrel::service {

namespace {

std::atomic<std::size_t> verifications{0};

}  // namespace

PasswordCost interactivePasswordCost() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost minimalPasswordCost() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string hashPassword(const std::string& password, PasswordCost cost) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), cost.operations,
                            cost.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return hash;
}

bool verifyPassword(const std::string& password, const std::string& hash) {
  ++verifications;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

const std::string& unusablePasswordHash(PasswordCost cost) {
  static std::mutex mutex;
  static std::map<std::pair<unsigned long long, std::size_t>, std::string> byCost;
  std::lock_guard lock(mutex);
  auto& hash = byCost[{cost.operations, cost.memoryBytes}];
  if (hash.empty()) hash = hashPassword(randomPassword(32), cost);
  return hash;
}

std::size_t passwordVerificationsForTesting() {
  return verifications;
}

std::string randomPassword(std::size_t length) {
  static constexpr char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  for (std::size_t i = 0; i < length; ++i) {
    password += alphabet[randombytes_uniform(sizeof alphabet - 1)];
  }
  return password;
}

}  // namespace tavrel::service
