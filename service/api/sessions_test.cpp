// Password checks on a temporary database with the real schema.

#include "service/api/sessions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace tavrel::service {
namespace {

class AccountWithPasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("sessions-" + std::to_string(::getpid()) + "-" + newId());
    std::filesystem::create_directories(folder);
    database = std::make_unique<Database>(folder / "test.db", builtInMigrations());
    accounts = sqliteAccountStore(*database);
    addAccount("live@test.local", "live-password", false);
    addAccount("gone@test.local", "gone-password", true);
  }
  void TearDown() override {
    accounts.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  void addAccount(const std::string& email, const std::string& password, bool deleted) {
    Account account;
    account.email = email;
    account.name = email;
    account.passwordHash = hashPassword(password, minimalPasswordCost());
    account.enabled = true;
    if (deleted) account.deletedAt = nowText();
    ASSERT_TRUE(accounts->create(account));
  }

  std::filesystem::path folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<AccountStore> accounts;
};

// Every answer costs one password verification, found or not, so the time taken does not tell
// which addresses have accounts; only a live account with its own password is found.
TEST_F(AccountWithPasswordTest, VerifiesOncePerAttemptWhateverTheAddress) {
  const struct {
    const char* email;
    const char* password;
    bool found;
  } cases[] = {
      {"live@test.local", "live-password", true},   {"LIVE@test.local", "live-password", true},
      {"live@test.local", "wrong-password", false}, {"nobody@test.local", "live-password", false},
      {"gone@test.local", "gone-password", false},  {"", "", false},
  };
  for (const auto& c : cases) {
    const std::size_t before = passwordVerificationsForTesting();
    const auto account = accountWithPassword(*accounts, c.email, c.password, minimalPasswordCost());
    EXPECT_EQ(account.has_value(), c.found) << c.email << " " << c.password;
    if (account) {
      EXPECT_EQ(account->email, "live@test.local");
    }
    EXPECT_EQ(passwordVerificationsForTesting() - before, 1u) << c.email << " " << c.password;
  }
}

}  // namespace
}  // namespace tavrel::service
