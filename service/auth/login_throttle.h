#pragma once
// Slows down password guessing and account flooding: failed sign-ins are counted per account and
// per address within a window, and either count reaching its limit blocks further attempts until
// the window moves on; registrations are counted per address the same way.
//
// Loopback peers are every program on this machine, browsers' pages included: counting them as one
// address would let any of them lock every account out, so only the per-account limit applies to
// their sign-ins. Registrations from loopback are still counted, as each one costs a password hash
// and a locked-out registration harms no existing account.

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
  /// Registrations allowed per address within the window (loopback included).
  int registrationsPerAddress = 30;
};

/// Counts failures; safe from several threads.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottleLimits limits);
  /// Seconds to wait before `account` may be tried from `address`; none when it may now. The
  /// address's own count is left out for loopback addresses.
  std::optional<long long> retryAfter(const std::string& account, const std::string& address,
                                      Clock::time_point now);
  /// Records a failed attempt.
  void recordFailure(const std::string& account, const std::string& address, Clock::time_point now);
  /// Forgets the account's failures after a successful sign-in.
  void recordSuccess(const std::string& account);
  /// Counts a registration from `address` and returns none when it may go ahead; otherwise the
  /// seconds to wait, and nothing is counted.
  std::optional<long long> admitRegistration(const std::string& address, Clock::time_point now);

 private:
  // Times of counted attempts by account or address, oldest first.
  using Counts = std::map<std::string, std::deque<Clock::time_point>>;
  std::optional<long long> blockedFor(Counts& counts, const std::string& key, int limit,
                                      Clock::time_point now);
  ThrottleLimits limits;
  std::mutex mutex;
  Counts byAccount;
  Counts byAddress;
  Counts registrations;
};

}  // namespace tavrel::service
