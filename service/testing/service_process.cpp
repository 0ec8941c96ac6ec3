#include "service/testing/service_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <chrono>
#include <stdexcept>

namespace tavrel::service::testing {

namespace {

std::string lineValue(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find(prefix);
  if (at == std::string::npos) return {};
  const std::size_t end = text.find('\n', at);
  if (end == std::string::npos) return {};
  return text.substr(at + prefix.size(), end - at - prefix.size());
}

}  // namespace

ServiceProcess::ServiceProcess(std::vector<std::string> extraArgs, std::filesystem::path data)
    : folder(std::move(data)) {
  // A peer that closes early must fail the request, not end the test program.
  signal(SIGPIPE, SIG_IGN);
  if (folder.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavrel-service-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    ownsFolder = true;
  }
  std::vector<std::string> args = {TAVREL_SERVICE_BINARY,
                                   "--data",
                                   folder.string(),
                                   "--api",
                                   "127.0.0.1:0",
                                   "--stream",
                                   "127.0.0.1:0",
                                   "--seed-user",
                                   std::string(adminEmail) + ":" + adminPassword};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  outputPipe = fds[0];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (api.empty() || stream.empty()) {
    if (std::chrono::steady_clock::now() > deadline) break;
    pollfd wait{outputPipe, POLLIN, 0};
    if (poll(&wait, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(outputPipe, buffer, sizeof buffer);
    if (count <= 0) break;
    printed.append(buffer, count);
    api = lineValue(printed, "api listening on ");
    stream = lineValue(printed, "stream listening on ");
  }
  if (api.empty() || stream.empty()) {
    throw std::runtime_error("tavrel-service did not start:\n" + printed);
  }
}

const std::string& ServiceProcess::output() const {
  pollfd ready{outputPipe, POLLIN, 0};
  char buffer[4096];
  while (poll(&ready, 1, 0) > 0) {
    const ssize_t count = read(outputPipe, buffer, sizeof buffer);
    if (count <= 0) break;
    printed.append(buffer, count);
  }
  return printed;
}

ServiceProcess::~ServiceProcess() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  if (outputPipe >= 0) close(outputPipe);
  if (ownsFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

int ServiceProcess::streamPort() const {
  return std::stoi(stream.substr(stream.rfind(':') + 1));
}

TestReply ServiceProcess::call(const std::string& method, const std::string& path,
                               const nlohmann::json& body, const std::string& token,
                               const std::map<std::string, std::string>& headers) const {
  httplib::Client client(api);
  client.set_read_timeout(30);
  httplib::Headers sent;
  for (const auto& [name, value] : headers) sent.emplace(name, value);
  if (!token.empty()) sent.emplace("Authorization", "Bearer " + token);
  httplib::Request request;
  request.method = method;
  request.path = path;
  request.headers = sent;
  if (!body.is_null()) {
    request.body = body.dump();
    request.set_header("Content-Type", "application/json");
  }
  httplib::Result result = client.send(request);
  if (!result) throw std::runtime_error("request failed: " + method + " " + path);
  TestReply reply;
  reply.status = result->status;
  for (const auto& [name, value] : result->headers) reply.headers[name] = value;
  reply.body = nlohmann::json::parse(result->body, nullptr, false);
  if (reply.body.is_discarded()) reply.body = result->body;
  return reply;
}

std::string ServiceProcess::exchangeRaw(const std::string& bytes) const {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  const std::string hostPort = api.substr(std::string("http://").size());
  const std::size_t colon = hostPort.rfind(':');
  socket.connect({boost::asio::ip::make_address(hostPort.substr(0, colon)),
                  static_cast<unsigned short>(std::stoi(hostPort.substr(colon + 1)))});
  boost::asio::write(socket, boost::asio::buffer(bytes));
  timeval timeout{10, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string answer;
  char buffer[4096];
  boost::system::error_code error;
  while (const std::size_t count = socket.read_some(boost::asio::buffer(buffer), error)) {
    answer.append(buffer, count);
  }
  return answer;
}

nlohmann::json ServiceProcess::signIn(const std::string& email, const std::string& password) const {
  const TestReply reply =
      call("POST", "/api/v1/auth/login", {{"email", email}, {"password", password}});
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return reply.body;
}

nlohmann::json ServiceProcess::newUser(const std::string& email, const std::string& name) const {
  const std::string password = "password-of-" + name;
  const TestReply registered = call("POST", "/api/v1/auth/register",
                                    {{"email", email}, {"name", name}, {"password", password}});
  EXPECT_EQ(registered.status, 201) << registered.body.dump();
  const std::string admin = signIn(adminEmail, adminPassword)["access_token"];
  const TestReply enabled =
      call("PATCH", "/api/v1/master/users/" + registered.body["id"].get<std::string>() + "/status",
           {{"enabled", true}}, admin);
  EXPECT_EQ(enabled.status, 200) << enabled.body.dump();
  return signIn(email, password);
}

}  // namespace tavrel::service::testing
