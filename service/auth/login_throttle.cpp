#include "service/auth/login_throttle.h"

namespace tavrel::service {

LoginThrottle::LoginThrottle(ThrottleLimits bounds) : limits(bounds) {}

std::optional<long long> LoginThrottle::blockedFor(std::deque<Clock::time_point>& failures,
                                                   int limit, Clock::time_point now) {
  while (!failures.empty() && failures.front() + limits.window <= now) failures.pop_front();
  if (static_cast<int>(failures.size()) < limit) return std::nullopt;
  const auto wait = failures[failures.size() - limit] + limits.window - now;
  return std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(wait).count());
}

std::optional<long long> LoginThrottle::retryAfter(const std::string& account,
                                                   const std::string& address,
                                                   Clock::time_point now) {
  std::lock_guard lock(mutex);
  const auto accountWait = blockedFor(byAccount[account], limits.perAccount, now);
  const auto addressWait = blockedFor(byAddress[address], limits.perAddress, now);
  if (!accountWait) return addressWait;
  if (!addressWait) return accountWait;
  return std::max(*accountWait, *addressWait);
}

void LoginThrottle::recordFailure(const std::string& account, const std::string& address,
                                  Clock::time_point now) {
  std::lock_guard lock(mutex);
  byAccount[account].push_back(now);
  byAddress[address].push_back(now);
}

void LoginThrottle::recordSuccess(const std::string& account) {
  std::lock_guard lock(mutex);
  byAccount.erase(account);
}

}  // namespace tavrel::service
