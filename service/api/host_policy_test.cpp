// Which Host header values the service answers: its own loopback names and bound address with a
// port it listens on; every other name, as a page under DNS rebinding would send, is refused.

#include "service/api/host_policy.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

using boost::asio::ip::make_address;
using boost::asio::ip::tcp;

TEST(HostPolicy, AllowsOnlyOwnNamesAndPorts) {
  const HostPolicy policy{[] {
                            return std::vector{tcp::endpoint(make_address("127.0.0.2"), 8001),
                                               tcp::endpoint(make_address("::1"), 8002)};
                          },
                          true};
  const struct {
    const char* host;
    bool allowed;
  } cases[] = {
      {"127.0.0.1:8001", true},
      {"localhost:8001", true},
      {"LocalHost:8002", true},
      {"[::1]:8001", true},
      {"127.0.0.2:8001", true},
      {"127.0.0.2:8002", false},  // the other port's address is ::1
      {"localhost:8003", false},
      {"localhost", false},  // port 80
      {"evil.example:8001", false},
      {"localhost.evil.example:8001", false},
      {"127.0.0.1:8001:8001", false},
      {"127.0.0.1:", false},
      {"127.0.0.1:80x1", false},
      {"127.0.0.1:99999", false},
      {"[::1:8001", false},
      {"[::1]8001", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(policy.allows(c.host), c.allowed) << c.host;
}

// Reached from other machines, the service cannot know its public name.
TEST(HostPolicy, AllowsEveryHostWhenNotEnforced) {
  const HostPolicy policy{[] { return std::vector{tcp::endpoint(make_address("0.0.0.0"), 80)}; },
                          false};
  for (const char* host : {"evil.example", "tavrel.example.com:8001", ""}) {
    EXPECT_TRUE(policy.allows(host)) << host;
  }
}

}  // namespace
}  // namespace tavrel::service
