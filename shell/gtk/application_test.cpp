// Single instance: a second launch with the same id hands over its arguments and working
// directory and exits 0; without a session bus every launch runs on its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::shell::gtk {
namespace {

// A child process whose standard output is read line by line.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::string& directory,
        const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      if (chdir(directory.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(pipeFds[1]);
    out_ = pipeFds[0];
  }

  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // The next line that starts with `prefix`, or empty after 30 s or at end of output.
  std::string lineStartingWith(const std::string& prefix) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        if (line.starts_with(prefix)) return line;
        continue;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd fd{out_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[512];
      const ssize_t count = read(out_, chunk, sizeof chunk);
      if (count <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(count));
    }
  }

  // The exit status, or -1 when the child has not ended within 30 s.
  int exitStatus() {
    for (int i = 0; i < 600; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(50'000);
    }
    return -1;
  }

  // True while the child runs.
  bool running() { return waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

std::string uniqueId() {
  return "app.tavrel.test.probe" + std::to_string(getpid()) + "x" + std::to_string(rand());
}

TEST(SingleInstance, ASecondLaunchHandsOverAndExitsZero) {
  // Proves the second process exits 0 without starting, and the first gets its arguments and
  // working directory on a task off its UI thread.
  const std::string id = uniqueId();
  const auto directory = std::filesystem::temp_directory_path();
  Child first({INSTANCE_PROBE, id}, "/", {});
  ASSERT_FALSE(first.lineStartingWith("ready").empty());

  Child second({INSTANCE_PROBE, id, "--flag", "two words"}, directory.string(), {});
  EXPECT_EQ(second.exitStatus(), 0);
  EXPECT_EQ(second.lineStartingWith("ready"), "");
  EXPECT_EQ(first.lineStartingWith("second-launch"),
            "second-launch cwd=" + directory.string() + " args=" + id + "|--flag|two words off-ui");
  EXPECT_TRUE(first.running());
}

TEST(SingleInstance, WithoutASessionBusEveryLaunchRuns) {
  // Proves that with no D-Bus session bus both launches start and keep running.
  const std::string id = uniqueId();
  const std::vector<std::string> noBus = {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"};
  Child first({INSTANCE_PROBE, id}, "/", noBus);
  ASSERT_FALSE(first.lineStartingWith("ready").empty());
  Child second({INSTANCE_PROBE, id, "--flag"}, "/", noBus);
  EXPECT_FALSE(second.lineStartingWith("ready").empty());
  EXPECT_TRUE(first.running());
  EXPECT_TRUE(second.running());
}

}  // namespace
}  // namespace tavrel::shell::gtk
