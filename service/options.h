#pragma once
// The service's command line:
//   tavrel-service --data DIR --api HOST:PORT --stream HOST:PORT [--seed-user EMAIL:PASSWORD]
//                  [--allow-remote] [--reconnect-grace SECONDS] [--allow-transcript-seeding]
//                  [--transcript-inactivity SECONDS]

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

/// An account created or updated at start.
struct SeedUser {
  std::string email;
  std::string password;
};

/// What the service was asked to do.
struct ServiceOptions {
  /// Where the database and stored files live.
  std::filesystem::path dataFolder;
  /// The API origin's address ("HOST:PORT"; port 0 picks a free one).
  std::string apiAddress = "127.0.0.1:8001";
  /// The stream origin's address.
  std::string streamAddress = "127.0.0.1:8002";
  std::optional<SeedUser> seedUser;
  /// Whether listening on a non-loopback address is allowed.
  bool allowRemote = false;
  /// How long a live meeting waits for its owner's socket to come back before it is ended.
  int reconnectGraceSeconds = 60;
  /// Test-only: serve the call that stores given transcript segments in a meeting.
  bool allowTranscriptSeeding = false;
  /// How long a recording meeting goes on without new transcript before it is ended; tests
  /// shorten it.
  int transcriptInactivitySeconds = 15 * 60;
};

/// The result of reading the command line: options, or a text to print and an exit status.
struct OptionsParse {
  ServiceOptions options;
  /// Set when the process must end: 0 after --help, 2 after a usage error.
  std::optional<int> exitStatus;
  /// The usage or the error.
  std::string message;
};

/// Reads `args` (without the program name); `environment` gives XDG_DATA_HOME and HOME for the
/// default data folder.
OptionsParse parseOptions(const std::vector<std::string>& args,
                          const std::function<const char*(const char*)>& environment);

}  // namespace tavrel::service
