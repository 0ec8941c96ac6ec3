/*
 * Replaces the installed application from a second process, since the swap waits for the
 * application to exit. startInstaller spawns a program with the task as JSON in an environment
 * variable and waits for "ready" on a pipe; there runInstallerIfRequested finds the variable and
 * starts Installer::run. Once the application is gone, run checks, swaps, backs up, verifies and
 * relaunches in that order, and on a failure tries to put the old bundle back. Field names in the
 * JSON and the descriptor number must agree on both sides.
 */
#include "updater/installer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "updater/bundle.h"
#include "updater/error.h"

extern char** environ;

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int readyDescriptor = 3;

nlohmann::json taskJson(const InstallerTask& task) {
  return {{"pid", task.appPid},
          {"bundle", task.bundle.string()},
          {"staged", task.staged.string()},
          {"executable", task.executable.string()},
          {"log", task.log.string()},
          {"exitWaitMs", task.exitWait.count()},
          {"swapAttempts", task.swapAttempts},
          {"retrySpacingMs", task.retrySpacing.count()},
          {"failStepForTesting", task.failStepForTesting},
          {"stopAfterStepForTesting", task.stopAfterStepForTesting}};
}

// The process, the paths and the log are required and throw when absent; the timings, attempts and
// testing hooks fall back to defaults.
InstallerTask taskFrom(const nlohmann::json& json) {
  InstallerTask task;
  task.appPid = json.at("pid").get<pid_t>();
  task.bundle = json.at("bundle").get<std::string>();
  task.staged = json.at("staged").get<std::string>();
  task.executable = json.at("executable").get<std::string>();
  task.log = json.at("log").get<std::string>();
  task.exitWait = milliseconds(json.value("exitWaitMs", 30000));
  task.swapAttempts = json.value("swapAttempts", 20);
  task.retrySpacing = milliseconds(json.value("retrySpacingMs", 500));
  task.failStepForTesting = json.value("failStepForTesting", "");
  task.stopAfterStepForTesting = json.value("stopAfterStepForTesting", "");
  return task;
}

// The environment of this process without the installer variable, plus `extra` when given.
std::vector<std::string> environmentWith(const std::string& extra) {
  // Leaving the variable out keeps the relaunched application from taking itself for an installer.
  std::vector<std::string> out;
  const std::string prefix = std::string(installerVariable) + "=";
  for (char** entry = environ; *entry; ++entry) {
    if (!std::string_view(*entry).starts_with(prefix)) out.emplace_back(*entry);
  }
  if (!extra.empty()) out.push_back(extra);
  return out;
}

// The pointers borrow the strings' own buffers, so the vector must stay alive and unchanged until
// the spawn call returns.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts `argv` in a session of its own with standard streams on /dev/null; `readyFd`, when
// not negative, becomes descriptor 3 of the child.
pid_t spawnDetached(std::vector<std::string> argv, std::vector<std::string> env, int readyFd,
                    bool searchPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  // The copy made by dup2 loses the close-on-exec flag, so descriptor 3 survives into the program
  // while the pipe's original ends are closed.
  if (readyFd >= 0) posix_spawn_file_actions_adddup2(&actions, readyFd, readyDescriptor);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own keeps a hang-up of the application's terminal from reaching the child;
  // the empty signal mask replaces whatever the calling thread had blocked, which would otherwise
  // be inherited.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  auto args = pointersTo(argv);
  auto envp = pointersTo(env);
  pid_t pid = 0;
  const int error =
      searchPath ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data())
                 : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw UpdateError("cannot start " + argv[0] + ": " + std::strerror(error));
  return pid;
}

class Installer {
 public:
  explicit Installer(InstallerTask task) : task_(std::move(task)), log_(task_.log, std::ios::app) {}

  int run(int readyFd);

 private:
  void note(const std::string& message) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
    log_ << stamp << " installer: " << message << std::endl;
  }

  // Runs one step; the testing hooks fail it or stop the process right after it.
  void step(const std::string& name, const std::function<void()>& work) {
    // The injected failure comes before the work and the injected kill after its log line, so the
    // first leaves the step undone and the second leaves it complete with no rollback.
    if (task_.failStepForTesting == name) throw UpdateError(name + " refused (injected)");
    work();
    note(name + " done");
    if (task_.stopAfterStepForTesting == name) ::kill(::getpid(), SIGKILL);
  }

  bool waitForExit();
  void checkStaged() const;
  void removeInstallation(const fs::path& folder) const;
  void swapWithRetries();
  void exchange(const fs::path& a, const fs::path& b) const;
  void checkSignature();
  void relaunch();
  fs::path backup() const { return fs::path(task_.bundle.string() + ".bak"); }

  // Must stay declared before log_: members are built in this order, and log_ opens the path held
  // in task_ after the argument was moved from.
  InstallerTask task_;
  std::ofstream log_;
};

bool Installer::waitForExit() {
#ifdef SYS_pidfd_open
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, task_.appPid, 0));
  // ESRCH means the process had already gone, which counts as a successful exit; other errors
  // count as still running.
  if (pidfd < 0) return errno == ESRCH;
  pollfd wait{pidfd, POLLIN, 0};
  const int ready = ::poll(&wait, 1, static_cast<int>(task_.exitWait.count()));
  ::close(pidfd);
  return ready > 0;
#else
  const auto end = std::chrono::steady_clock::now() + task_.exitWait;
  while (::kill(task_.appPid, 0) == 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return true;
#endif
}

// Only marked installations with the same program are swapped: the folder being replaced is
// moved aside and later removed, so a wrong folder would take the user's files with it.
void Installer::checkStaged() const {
  if (!fs::is_directory(task_.staged) || fs::is_empty(task_.staged)) {
    throw UpdateError("staged item " + task_.staged.string() + " is not a non-empty bundle");
  }
  // Both sides are checked because they change places: the staged folder becomes the installation
  // and the old one becomes the backup that removeInstallation may later delete.
  for (const fs::path& folder : {task_.bundle, task_.staged}) {
    if (readInstallation(folder).executable != task_.executable) {
      throw UpdateError(folder.string() + " does not name the program " +
                        task_.executable.string());
    }
  }
  const fs::path program = task_.staged / task_.executable;
  if (!fs::is_regular_file(program) || ::access(program.c_str(), X_OK) != 0) {
    throw UpdateError("staged bundle has no executable " + task_.executable.string());
  }
}

// Removes the installation at `folder`, if any; anything else there is left alone.
void Installer::removeInstallation(const fs::path& folder) const {
  // symlink_status looks at the link itself, so even a dangling link counts as present and is
  // refused on the next line.
  if (!fs::exists(fs::symlink_status(folder))) return;
  if (fs::is_symlink(folder)) throw UpdateError(folder.string() + " is a link; left alone");
  readInstallation(folder);
  fs::remove_all(folder);
}

// Swaps two paths in one step, so that the bundle path always holds a complete bundle.
void Installer::exchange(const fs::path& a, const fs::path& b) const {
#ifdef __APPLE__
  const int result = ::renamex_np(a.c_str(), b.c_str(), RENAME_SWAP);
#else
  // An ordinary rename cannot put one non-empty folder over another; the exchange needs both paths
  // to exist on one file system.
  const int result = static_cast<int>(
      ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), 2 /* RENAME_EXCHANGE */));
#endif
  if (result != 0) {
    throw UpdateError("swap " + a.string() + " and " + b.string() + ": " + std::strerror(errno));
  }
}

// The count includes the first try: 20 attempts spaced 500 ms apart mean 19 pauses, about 9.5 s,
// before the last error goes up to run. One try is made even for a count of 0.
void Installer::swapWithRetries() {
  for (int attempt = 1;; ++attempt) {
    try {
      exchange(task_.staged, task_.bundle);
      return;
    } catch (const UpdateError& e) {
      if (attempt >= task_.swapAttempts) throw;
      note("attempt " + std::to_string(attempt) + ": " + e.what());
      std::this_thread::sleep_for(task_.retrySpacing);
    }
  }
}

void Installer::checkSignature() {
#ifdef __APPLE__
  auto verify = [](const fs::path& bundle) {
    const std::string command =
        "/usr/bin/codesign --verify --deep --strict '" + bundle.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
      if (::pclose(pipe) == 0) return std::string();
    }
    return output.empty() ? std::string("codesign failed") : output;
  };
  const std::string fresh = verify(task_.bundle);
  if (fresh.empty()) return;
  if (fresh.find("not signed at all") != std::string::npos ||
      fresh.find("linker-signed") != std::string::npos) {
    note("bundle is unsigned or linker-signed; accepted");
    return;
  }
  if (verify(backup()) == fresh) {
    note("signature fails as the replaced bundle's did; accepted: " + fresh);
    return;
  }
  throw UpdateError("code signature check failed: " + fresh);
#else
  note("this platform has no system code-signature tool; the bundle counts as unsigned");
#endif
}

void Installer::relaunch() {
#ifdef __APPLE__
  const pid_t pid =
      spawnDetached({"open", "-n", task_.bundle.string()}, environmentWith(""), -1, true);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw UpdateError("open failed");
#else
  spawnDetached({(task_.bundle / task_.executable).string()}, environmentWith(""), -1, false);
#endif
}

int Installer::run(int readyFd) {
  note("ready: replacing " + task_.bundle.string() + " with " + task_.staged.string());
  // The application may still be blocked in startInstaller, so this line has to go out before the
  // wait for its exit.
  if (readyFd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(readyFd, "ready\n", 6);
    ::close(readyFd);
  }
  if (!waitForExit()) {
    note("the application did not exit in time; relaunching it unchanged");
    try {
      relaunch();
    } catch (const std::exception& e) {
      note(std::string("relaunch failed: ") + e.what());
    }
    return 1;
  }
  // These record where the old bundle is: at its own path, at the staged path after the swap, or
  // at ".bak" after the backup.
  bool swapped = false, backedUp = false;
  try {
    step("check", [&] { checkStaged(); });
    step("swap", [&] {
      swapWithRetries();
      swapped = true;
    });
    // The old bundle now sits at the staged path; keep it beside the app as ".bak".
    step("backup", [&] {
      // A backup left by an earlier update goes first, because the rename cannot replace a folder
      // with content. If the removal throws, backedUp is still false and the rollback finds the
      // old bundle at the staged path.
      removeInstallation(backup());
      fs::rename(task_.staged, backup());
      backedUp = true;
    });
    step("signature", [&] { checkSignature(); });
    step("relaunch", [&] { relaunch(); });
  } catch (const std::exception& e) {
    note(std::string("failed: ") + e.what() + "; restoring the previous version");
    try {
      if (backedUp) {
        // Brings the old bundle back and leaves the failed one at ".bak", where it is then
        // deleted; no backup remains.
        exchange(backup(), task_.bundle);
        removeInstallation(backup());
      } else if (swapped) {
        exchange(task_.staged, task_.bundle);
      }
      // Also reached when nothing was swapped, as after a failed check; the untouched application
      // is simply started again.
      relaunch();
      note("previous version restored and relaunched");
    } catch (const std::exception& again) {
      note(std::string("restoring failed: ") + again.what());
    }
    return 1;
  }
  // The staging folder is empty by now; a folder that is not is left alone.
  std::error_code ignored;
  fs::remove(task_.staged.parent_path(), ignored);
  note("update installed");
  return 0;
}

}  // namespace

void startInstaller(const InstallerTask& task, const fs::path& executable, milliseconds limit) {
  nlohmann::json json = taskJson(task);
  json["readyFd"] = readyDescriptor;

  int fds[2];
  // Close-on-exec keeps other programs started meanwhile from holding the write end open, which
  // would hide the installer's death from the read below.
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw UpdateError(std::string("updater: pipe: ") + std::strerror(errno));
  pid_t pid = 0;
  try {
    pid = spawnDetached({executable.string()},
                        environmentWith(std::string(installerVariable) + "=" + json.dump()), fds[1],
                        false);
  } catch (const UpdateError& e) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw e.wrapped("updater: installer: ");
  }
  ::close(fds[1]);
  // With the parent's write end closed, an installer that dies early ends the pipe: poll returns
  // at once and read gives 0, so the failure shows before the limit has passed.
  pollfd wait{fds[0], POLLIN, 0};
  char answer[16] = {};
  const bool ready = ::poll(&wait, 1, static_cast<int>(limit.count())) > 0 &&
                     ::read(fds[0], answer, sizeof answer - 1) > 0 &&
                     std::string_view(answer).starts_with("ready");
  ::close(fds[0]);
  // The child is killed and reaped before the error goes out, so a late installer cannot swap the
  // bundle after the caller was told of the failure.
  if (!ready) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    throw UpdateError("updater: the installer did not report ready within " +
                      std::to_string(limit.count()) + " ms");
  }
}

std::optional<int> runInstallerIfRequested() {
  const char* value = std::getenv(installerVariable);
  // None means an ordinary start; a number means this process was started to install, and is the
  // outcome: 0 for installed, 1 for a failed update, 2 for an unreadable task.
  if (!value) return std::nullopt;
  nlohmann::json json;
  InstallerTask task;
  try {
    json = nlohmann::json::parse(value);
    task = taskFrom(json);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "installer: unreadable task: %s\n", e.what());
    return 2;
  }
  ::unsetenv(installerVariable);
  return Installer(std::move(task)).run(json.value("readyFd", -1));
}

}  // namespace tavrel::updater
