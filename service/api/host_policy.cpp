#include "service/api/host_policy.h"

#include <charconv>
#include <optional>
#include <string>

#include "base/text.h"

namespace tavrel::service {

namespace {

struct HostAndPort {
  std::string name;
  unsigned short port = 80;
};

// "name:port" or "[v6]:port"; none when the port is not a number.
std::optional<HostAndPort> splitHost(std::string_view host) {
  const std::size_t nameEnd = host.starts_with('[') ? host.find(']') + 1 : host.rfind(':');
  if (nameEnd == 0) return std::nullopt;  // "[" without "]"
  HostAndPort split{text::asciiLower(host.substr(0, nameEnd))};
  const std::string_view rest = nameEnd >= host.size() ? std::string_view() : host.substr(nameEnd);
  if (rest.empty()) return split;
  if (rest.front() != ':' || rest.size() == 1) return std::nullopt;
  const auto digits = rest.substr(1);
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), split.port);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return split;
}

std::string hostName(const boost::asio::ip::address& address) {
  return address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
}

}  // namespace

bool HostPolicy::allows(std::string_view host) const {
  if (!enforced) return true;
  const auto split = splitHost(host);
  if (!split || split->name.empty()) return false;
  for (const auto& endpoint : listening()) {
    if (endpoint.port() != split->port) continue;
    for (const std::string name : {"127.0.0.1", "localhost", "[::1]"}) {
      if (split->name == name) return true;
    }
    if (split->name == hostName(endpoint.address())) return true;
  }
  return false;
}

}  // namespace tavrel::service
