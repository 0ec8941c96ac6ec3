#include "service/server/connection_places.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrel::service {
namespace {

// The reserve comes off the open-file limit first (half of a small one), the rest is shared
// between the servers, and every server keeps at least one place.
TEST(ConnectionCap, SharesWhatTheReserveLeaves) {
  const struct {
    unsigned long long limit;
    std::size_t servers;
    std::size_t cap;
  } cases[] = {
      {1024, 2, (1024 - reservedFileDescriptors) / 2},
      {1024, 1, 1024 - reservedFileDescriptors},
      {64, 2, 16},
      {10, 2, 2},
      {1, 2, 1},
      {0, 2, 1},
      {1'000'000, 2, 4096},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(connectionCapFor(c.limit, c.servers), c.cap) << c.limit << " " << c.servers;
  }
  EXPECT_GE(connectionCapFromFileLimit(2), 1u);
}

// A place is given back once, when its last holder lets go of it.
TEST(ConnectionPlace, ReleasesOnceAfterMoves) {
  int released = 0;
  {
    ConnectionPlace first([&released] { ++released; });
    ConnectionPlace second(std::move(first));
    std::optional<ConnectionPlace> third(std::move(second));
    EXPECT_EQ(released, 0);
    third.reset();
    EXPECT_EQ(released, 1);
  }
  EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace tavrel::service
