#include "service/auth/login_throttle.h"

#include <boost/asio/ip/address.hpp>

namespace tavrel::service {

namespace {

// 127.0.0.0/8, ::1, and 127.x written as an IPv4-mapped IPv6 address.
bool isLoopback(const std::string& address) {
  boost::system::error_code error;
  const auto parsed = boost::asio::ip::make_address(address, error);
  if (error) return false;
  if (parsed.is_v6() && parsed.to_v6().is_v4_mapped()) {
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, parsed.to_v6())
        .is_loopback();
  }
  return parsed.is_loopback();
}

}  // namespace

LoginThrottle::LoginThrottle(ThrottleLimits bounds) : limits(bounds) {}

std::optional<long long> LoginThrottle::blockedFor(Counts& counts, const std::string& key,
                                                   int limit, Clock::time_point now) {
  const auto found = counts.find(key);
  if (found == counts.end()) return std::nullopt;
  auto& failures = found->second;
  while (!failures.empty() && failures.front() + limits.window <= now) failures.pop_front();
  // Forgotten once empty, so names tried once do not pile up.
  if (failures.empty()) {
    counts.erase(found);
    return std::nullopt;
  }
  if (static_cast<int>(failures.size()) < limit) return std::nullopt;
  const auto wait = failures[failures.size() - limit] + limits.window - now;
  return std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(wait).count());
}

std::optional<long long> LoginThrottle::retryAfter(const std::string& account,
                                                   const std::string& address,
                                                   Clock::time_point now) {
  std::lock_guard lock(mutex);
  const auto accountWait = blockedFor(byAccount, account, limits.perAccount, now);
  if (isLoopback(address)) return accountWait;
  const auto addressWait = blockedFor(byAddress, address, limits.perAddress, now);
  if (!accountWait) return addressWait;
  if (!addressWait) return accountWait;
  return std::max(*accountWait, *addressWait);
}

void LoginThrottle::recordFailure(const std::string& account, const std::string& address,
                                  Clock::time_point now) {
  std::lock_guard lock(mutex);
  byAccount[account].push_back(now);
  if (!isLoopback(address)) byAddress[address].push_back(now);
}

void LoginThrottle::recordSuccess(const std::string& account) {
  std::lock_guard lock(mutex);
  byAccount.erase(account);
}

std::optional<long long> LoginThrottle::admitRegistration(const std::string& address,
                                                          Clock::time_point now) {
  std::lock_guard lock(mutex);
  if (const auto wait = blockedFor(registrations, address, limits.registrationsPerAddress, now)) {
    return wait;
  }
  registrations[address].push_back(now);
  return std::nullopt;
}

}  // namespace tavrel::service
