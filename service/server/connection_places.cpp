#include "service/server/connection_places.h"

#include <sys/resource.h>

#include <algorithm>

namespace tavrel::service {

namespace {

// Beyond this many connections per origin a local service has something else wrong.
constexpr unsigned long long mostConnections = 4096;

}  // namespace

std::size_t connectionCapFor(unsigned long long limit, std::size_t servers) {
  // A small limit keeps half for the service itself rather than none for connections.
  const unsigned long long reserve =
      std::min<unsigned long long>(reservedFileDescriptors, limit / 2);
  const unsigned long long each = (limit - reserve) / std::max<std::size_t>(servers, 1);
  return static_cast<std::size_t>(std::clamp<unsigned long long>(each, 1, mostConnections));
}

std::size_t connectionCapFromFileLimit(std::size_t servers) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) {
    return connectionCapFor(mostConnections * servers + reservedFileDescriptors, servers);
  }
  return connectionCapFor(files.rlim_cur, servers);
}

}  // namespace tavrel::service
