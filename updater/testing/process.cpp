/*
 * Starts a helper process with posix_spawnp and returns its pid without waiting for it to end, so
 * reaping the child is left to the caller.
 */
#include "updater/testing/process.h"

#include <fcntl.h>
#include <spawn.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace tavrel::updater::testing {

pid_t startProcess(std::vector<std::string> argv, const std::vector<std::string>& extra,
                   const std::filesystem::path& log) {
  if (argv.empty()) throw std::runtime_error("startProcess: no program given");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extra.begin(), extra.end());
  // These hold pointers into argv and env, so neither may change until the spawn call has
  // returned.
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  args.push_back(nullptr);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Runs after the open above, so standard error follows standard output into the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t pid = 0;
  // The error number is the return value; errno is not consulted.
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  return pid;
}

}  // namespace tavrel::updater::testing
