#include "service/auth/login_throttle.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

using std::chrono::seconds;

// The account's limit blocks that account from every address until the oldest counted failure
// leaves the window; a success clears the account's count.
TEST(LoginThrottle, BlocksAnAccountAfterItsLimit) {
  LoginThrottle throttle({3, 100, seconds(60)});
  const auto start = LoginThrottle::Clock::time_point{} + seconds(1000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(throttle.retryAfter("a", "1.1.1.1", start + seconds(i)));
    throttle.recordFailure("a", "1.1.1.1", start + seconds(i));
  }
  EXPECT_EQ(throttle.retryAfter("a", "2.2.2.2", start + seconds(10)), 50);
  EXPECT_FALSE(throttle.retryAfter("b", "1.1.1.1", start + seconds(10)));
  EXPECT_FALSE(throttle.retryAfter("a", "1.1.1.1", start + seconds(60)));
  throttle.recordSuccess("a");
  EXPECT_FALSE(throttle.retryAfter("a", "1.1.1.1", start + seconds(10)));
}

// One address trying many accounts is blocked for all of them.
TEST(LoginThrottle, BlocksAnAddressTryingManyAccounts) {
  LoginThrottle throttle({100, 4, seconds(60)});
  const auto now = LoginThrottle::Clock::time_point{} + seconds(1000);
  for (int i = 0; i < 4; ++i) throttle.recordFailure("user" + std::to_string(i), "9.9.9.9", now);
  EXPECT_EQ(throttle.retryAfter("fresh", "9.9.9.9", now), 60);
  EXPECT_FALSE(throttle.retryAfter("fresh", "8.8.8.8", now));
}

// Every program on the machine is a loopback peer: their failures never add up to an address
// block, while the account's own limit still holds. Other addresses are counted as before.
TEST(LoginThrottle, LoopbackPeersAreNotBlockedAsAnAddress) {
  const struct {
    const char* address;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true},        {"127.8.9.10", true}, {"::1", true},
      {"::ffff:127.0.0.1", true}, {"10.0.0.1", false},  {"::ffff:10.0.0.1", false},
      {"fe80::1", false},         {"unknown", false},   {"127.0.0.1.example", false},
  };
  const auto now = LoginThrottle::Clock::time_point{} + seconds(1000);
  for (const auto& c : cases) {
    LoginThrottle throttle({3, 4, seconds(60)});
    for (int i = 0; i < 6; ++i) throttle.recordFailure("user" + std::to_string(i), c.address, now);
    EXPECT_EQ(throttle.retryAfter("fresh", c.address, now).has_value(), !c.loopback) << c.address;
    for (int i = 0; i < 3; ++i) throttle.recordFailure("guessed", c.address, now);
    EXPECT_EQ(throttle.retryAfter("guessed", c.address, now), 60) << c.address;
  }
}

// Registrations from one address are admitted up to the limit within the window; a refused one
// is not counted, and other addresses are not affected.
TEST(LoginThrottle, LimitsRegistrationsPerAddress) {
  ThrottleLimits limits;
  limits.registrationsPerAddress = 3;
  limits.window = seconds(60);
  LoginThrottle throttle(limits);
  const auto start = LoginThrottle::Clock::time_point{} + seconds(1000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(throttle.admitRegistration("127.0.0.1", start + seconds(i))) << i;
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(throttle.admitRegistration("127.0.0.1", start + seconds(30)), 30) << i;
  }
  EXPECT_FALSE(throttle.admitRegistration("10.0.0.1", start + seconds(30)));
  // The oldest leaves the window: one more is admitted, then the next waits for the second.
  EXPECT_FALSE(throttle.admitRegistration("127.0.0.1", start + seconds(60)));
  EXPECT_EQ(throttle.admitRegistration("127.0.0.1", start + seconds(60)), 1);
  // Sign-in failures and registrations are counted apart.
  EXPECT_FALSE(throttle.retryAfter("someone", "127.0.0.1", start + seconds(60)));
}

}  // namespace
}  // namespace tavrel::service
