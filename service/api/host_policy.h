#pragma once
// Which Host header values name this service. A browser sends the name it looked up, so a page
// whose own name was made to resolve to 127.0.0.1 (DNS rebinding) arrives under that name and is
// refused, even though its requests reach the loopback port.

#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// The addresses the service listens on, with their real ports.
using ListeningAddresses = std::function<std::vector<boost::asio::ip::tcp::endpoint>()>;

/// The names a request may address the service by.
struct HostPolicy {
  /// Asked for each request: ports are known only once bound.
  ListeningAddresses listening;
  /// False when the service may be reached from other machines: the names it is reached by
  /// there are not known, so every Host is allowed.
  bool enforced = true;
  /// True when `host` (a Host header value) is 127.0.0.1, localhost, [::1] or a listening
  /// address, with a listening port (80 when it has none).
  bool allows(std::string_view host) const;
};

}  // namespace tavrel::service
