#pragma once
// Slows down password guessing: failed sign-ins are counted per account and per address within a
// window, and either count reaching its limit blocks further attempts until the window moves on.

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tavrel::service {

/// Limits of the throttle.
struct ThrottleLimits {
  /// Failures allowed per account within the window.
  int perAccount = 5;
  /// Failures allowed per address within the window (one address may try several accounts).
  int perAddress = 20;
  std::chrono::seconds window{15 * 60};
};

/// Counts failures; safe from several threads.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottleLimits limits);
  /// Seconds to wait before `account` may be tried from `address`; none when it may now.
  std::optional<long long> retryAfter(const std::string& account, const std::string& address,
                                      Clock::time_point now);
  /// Records a failed attempt.
  void recordFailure(const std::string& account, const std::string& address, Clock::time_point now);
  /// Forgets the account's failures after a successful sign-in.
  void recordSuccess(const std::string& account);

 private:
  std::optional<long long> blockedFor(std::deque<Clock::time_point>& failures, int limit,
                                      Clock::time_point now);
  ThrottleLimits limits;
  std::mutex mutex;
  std::map<std::string, std::deque<Clock::time_point>> byAccount;
  std::map<std::string, std::deque<Clock::time_point>> byAddress;
};

}  // namespace tavrel::service
