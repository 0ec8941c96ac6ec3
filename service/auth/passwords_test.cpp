#include "service/auth/passwords.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace tavrel::service {
namespace {

// The hash unknown accounts are checked against costs what real hashes of that cost cost, is
// made once per cost, and takes no password.
TEST(UnusablePasswordHash, HasTheAskedCostAndMatchesNothing) {
  const PasswordCost minimal = minimalPasswordCost();
  const PasswordCost interactive = interactivePasswordCost();
  const std::string& cheap = unusablePasswordHash(minimal);
  const std::string& dear = unusablePasswordHash(interactive);
  EXPECT_EQ(crypto_pwhash_str_needs_rehash(cheap.c_str(), minimal.operations, minimal.memoryBytes),
            0);
  EXPECT_EQ(
      crypto_pwhash_str_needs_rehash(dear.c_str(), interactive.operations, interactive.memoryBytes),
      0);
  EXPECT_NE(cheap, dear);
  EXPECT_EQ(&unusablePasswordHash(minimal), &cheap);
  for (const std::string& guess : {std::string(), std::string("password"), cheap}) {
    EXPECT_FALSE(verifyPassword(guess, cheap)) << guess;
  }
}

}  // namespace
}  // namespace tavrel::service
