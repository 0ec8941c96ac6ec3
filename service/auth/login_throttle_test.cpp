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

}  // namespace
}  // namespace tavrel::service
