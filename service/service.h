#pragma once
// The whole service: storage, routes and the two listening origins, assembled from options.

#include <boost/asio/io_context.hpp>
#include <memory>
#include <string>

#include "service/options.h"

namespace tavrel::service {

/// A running service. Construction opens the data folder and binds both origins; `run` serves
/// until `stop`.
class Service {
 public:
  /// Throws std::runtime_error with a clear message when the folder, database or an address
  /// cannot be used.
  explicit Service(const ServiceOptions& options);
  ~Service();

  /// "http://HOST:PORT" of the API origin, with the real port.
  std::string apiOrigin() const;
  /// "ws://HOST:PORT" of the stream origin, with the real port.
  std::string streamOrigin() const;
  /// The demo account's e-mail and password when this start made or found one.
  std::optional<SeedUser> demoAccount() const;

  /// Serves on `threads` threads until `stop` (or SIGINT/SIGTERM).
  void run(unsigned threads);
  /// Ends `run`; any thread.
  void stop();

 private:
  struct Parts;
  boost::asio::io_context io;
  std::unique_ptr<Parts> parts;
};

}  // namespace tavrel::service
