/*
 * Runs a local HTTPS server on its own thread, so that tests can fetch canned answers and files
 * and then look at what was asked. Requests are handled off the test's thread while the test adds
 * answers and reads the log, so one mutex guards both seen_ and answers_. A hook ahead of routing
 * fills the log, which therefore also holds requests for paths without a route.
 */
#include "updater/testing/https_server.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tavrel::updater::testing {

HttpsServer::HttpsServer() {
  // The certificate is self-signed, so one file serves both as the server's certificate and as the
  // CA file for clients. It names the IP address and localhost, so the addresses from url and
  // localhostURL both match it.
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
      (folder_ / "key.pem").string() + "' -out '" + caFile() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("openssl could not make a certificate");
  server_ = std::make_unique<httplib::SSLServer>(caFile().c_str(), (folder_ / "key.pem").c_str());
  if (!server_->is_valid())
    throw std::runtime_error("the HTTPS server could not load its certificate");
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::string query;
    if (const size_t q = request.target.find('?'); q != std::string::npos) {
      query = request.target.substr(q + 1);
    }
    std::lock_guard lock(mu_);
    seen_.push_back({request.get_header_value("Host"), request.path, query,
                     request.get_header_value("Accept"),
                     request.get_header_value("Authorization")});
    // Unhandled passes the request on to the routes, so recording it does not change the answer.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding apart from listening makes the port known before the thread starts. The wait further
  // down keeps the constructor from returning before the server runs.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the HTTPS server could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsServer::~HttpsServer() {
  // Stopping makes listen_after_bind return, which lets join finish. Destroying a thread that is
  // still joinable would terminate the process.
  server_->stop();
  thread_.join();
}

std::string HttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::string HttpsServer::localhostURL(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + path;
}

void HttpsServer::serve(const std::string& path, int status, const std::string& body,
                        const std::string& type) {
  std::lock_guard lock(mu_);
  const bool known = answers_.count(path) > 0;
  answers_[path] = {status, body, type};
  // The handler looks its answer up at request time, so a repeated call for a path just swaps the
  // stored answer and needs no second route.
  if (known) return;
  server_->Get(path, [this, path](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mu_);
    const Answer& answer = answers_.at(path);
    response.status = answer.status;
    if (!answer.body.empty()) response.set_content(answer.body, answer.type);
  });
}

void HttpsServer::serveFile(const std::string& path, const std::filesystem::path& file) {
  server_->Get(path, [file](const httplib::Request&, httplib::Response& response) {
    const auto size = std::filesystem::file_size(file);
    // Opened per request, so parallel downloads keep separate positions. The provider's copy of
    // the pointer keeps the stream open after this handler returns.
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    response.set_content_provider(
        size, "application/octet-stream",
        [in](size_t offset, size_t length, httplib::DataSink& sink) {
          // At most 1 MiB is read per call, so a file of 2.5 MiB takes at least three.
          std::vector<char> buffer(std::min<size_t>(length, 1 << 20));
          if (static_cast<size_t>(in->tellg()) != offset)
            in->seekg(static_cast<std::streamoff>(offset));
          in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
          return sink.write(buffer.data(), static_cast<size_t>(in->gcount()));
        });
  });
}

std::vector<SeenRequest> HttpsServer::requests() const {
  std::lock_guard lock(mu_);
  return seen_;
}

size_t HttpsServer::countOf(const std::string& path) const {
  std::lock_guard lock(mu_);
  // The path is compared without its query, so /a?x=1 and /a?x=2 both count for /a.
  return static_cast<size_t>(std::count_if(seen_.begin(), seen_.end(),
                                           [&](const SeenRequest& r) { return r.path == path; }));
}

}  // namespace tavrel::updater::testing
