#pragma once
// The real tavrel-service started for a test: a temporary data folder, free loopback ports, an
// administrator seeded, and a JSON client for its API origin.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavrel::service::testing {

/// One HTTP answer.
struct TestReply {
  int status = 0;
  nlohmann::json body;
  std::map<std::string, std::string> headers;
};

/// A service process; stopped (SIGTERM, then waited for) on destruction.
class ServiceProcess {
 public:
  /// Starts the binary with `extraArgs` and waits for both listening lines; throws with the
  /// process's output when it exits first.
  explicit ServiceProcess(std::vector<std::string> extraArgs = {},
                          std::filesystem::path dataFolder = {});
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  /// The seeded administrator's e-mail and password.
  static constexpr const char* adminEmail = "admin@test.local";
  static constexpr const char* adminPassword = "admin-password-1";

  /// "http://127.0.0.1:PORT".
  const std::string& apiOrigin() const { return api; }
  /// "ws://127.0.0.1:PORT".
  const std::string& streamOrigin() const { return stream; }
  /// The service's process id.
  pid_t processId() const { return pid; }
  /// The stream origin's port.
  int streamPort() const;
  /// The data folder (removed on destruction when the test did not give one).
  const std::filesystem::path& dataFolder() const { return folder; }
  /// Everything the process printed so far (its log).
  const std::string& output() const;

  /// Sends a request to the API origin; `token` becomes a bearer Authorization.
  TestReply call(const std::string& method, const std::string& path,
                 const nlohmann::json& body = nullptr, const std::string& token = {},
                 const std::map<std::string, std::string>& headers = {}) const;
  /// Writes `bytes` to a new connection to the API origin and returns all it answers until it
  /// closes (or 10 seconds pass).
  std::string exchangeRaw(const std::string& bytes) const;
  /// Signs in and returns the session reply; fails the test unless it is 200.
  nlohmann::json signIn(const std::string& email, const std::string& password) const;
  /// Registers an account, has the administrator enable it, signs in; the session reply.
  nlohmann::json newUser(const std::string& email, const std::string& name = "Test User") const;

 private:
  pid_t pid = -1;
  int outputPipe = -1;
  bool ownsFolder = false;
  std::filesystem::path folder;
  // Read as it is asked for.
  mutable std::string printed;
  std::string api;
  std::string stream;
};

}  // namespace tavrel::service::testing
