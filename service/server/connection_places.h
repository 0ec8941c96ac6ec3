#pragma once
// How many connections a server keeps open at once: a cap derived from the process's open-file
// limit, and the place one connection holds until it ends.

#include <cstddef>
#include <functional>

namespace tavrel::service {

/// Descriptors kept back from connections for the service's own files and sockets: the SQLite
/// file and its journals, recordings being written, documents, model files, listeners and the
/// event loops' own handles.
constexpr std::size_t reservedFileDescriptors = 64;

/// The connection cap for each of `servers` servers sharing this process's open-file limit
/// (RLIMIT_NOFILE) after the reserve; at least 1.
std::size_t connectionCapFromFileLimit(std::size_t servers);

/// The cap for `servers` servers under an open-file limit of `limit` descriptors.
std::size_t connectionCapFor(unsigned long long limit, std::size_t servers);

/// One open connection's place; gives it back (calls `release` once) when destroyed. Moves with
/// the connection from the HTTP reader to a WebSocket session.
class ConnectionPlace {
 public:
  explicit ConnectionPlace(std::function<void()> release) : release(std::move(release)) {}
  ConnectionPlace(ConnectionPlace&& other) noexcept : release(std::move(other.release)) {
    other.release = nullptr;
  }
  ConnectionPlace& operator=(ConnectionPlace&&) = delete;
  ConnectionPlace(const ConnectionPlace&) = delete;
  ConnectionPlace& operator=(const ConnectionPlace&) = delete;
  ~ConnectionPlace() {
    if (release) release();
  }

 private:
  std::function<void()> release;
};

}  // namespace tavrel::service
