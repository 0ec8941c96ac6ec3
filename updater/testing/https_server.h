#pragma once
// A real HTTPS server on a free loopback port with a certificate made when it starts; clients
// trust it through the certificate file (the app itself trusts only the system's CAs).

#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "updater/testing/temp_folder.h"

namespace tavrel::updater::testing {

/// One request as the server saw it.
struct SeenRequest {
  std::string host;           ///< the Host header
  std::string path;           ///< the path without the query
  std::string query;          ///< the raw query after "?", empty when none
  std::string accept;         ///< the Accept header
  std::string authorization;  ///< the Authorization header
};

/// The loopback HTTPS server.
class HttpsServer {
 public:
  /// Makes a certificate for 127.0.0.1 and localhost and starts serving.
  HttpsServer();
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  /// "https://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;
  /// The same with the host name "localhost" (another host to an HTTP client).
  std::string localhostURL(const std::string& path) const;
  /// The certificate file to trust.
  std::string caFile() const { return (folder_ / "cert.pem").string(); }
  /// The port.
  int port() const { return port_; }
  /// The route table; add handlers before sending requests to them.
  httplib::Server& routes() { return *server_; }
  /// Answers GET `path` with `status`, `body` and `type`; a later call for the same path
  /// replaces the answer.
  void serve(const std::string& path, int status, const std::string& body,
             const std::string& type = "application/json");
  /// Answers GET `path` with the file at `file`, streamed.
  void serveFile(const std::string& path, const std::filesystem::path& file);
  /// Every request so far, in arrival order.
  std::vector<SeenRequest> requests() const;
  /// How many requests asked for `path`.
  size_t countOf(const std::string& path) const;

 private:
  TempFolder folder_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  struct Answer {
    int status;
    std::string body, type;
  };
  mutable std::mutex mu_;  // guards the two below
  std::vector<SeenRequest> seen_;
  std::map<std::string, Answer> answers_;
};

}  // namespace tavrel::updater::testing
