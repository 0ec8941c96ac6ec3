#pragma once
// The installer: this program's own executable started in installer mode. It waits for the
// application to exit, swaps the staged bundle into place keeping the old one as ".bak",
// relaunches the application, and puts the old bundle back when any step fails.
//
// The mode is chosen by an environment variable holding the task as JSON, read before any
// command-line flag, so the program's flags neither show nor change it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrel::updater {

/// The environment variable that starts the installer mode; its value is the task as JSON.
inline constexpr const char* installerVariable = "TAVREL_UPDATE_INSTALLER";

/// What the installer is told to do.
struct InstallerTask {
  pid_t appPid = 0;                             ///< the application to wait for
  std::filesystem::path bundle;                 ///< the installed bundle to replace
  std::filesystem::path staged;                 ///< the verified bundle to put in its place
  std::filesystem::path executable;             ///< the program inside a bundle, relative to it
  std::filesystem::path log;                    ///< where the installer writes its log
  std::chrono::milliseconds exitWait{30000};    ///< time allowed for the application to exit
  int swapAttempts = 20;                        ///< tries of the swap
  std::chrono::milliseconds retrySpacing{500};  ///< pause between tries
  std::string failStepForTesting;               ///< a step that fails as if the system refused it
  std::string stopAfterStepForTesting;          ///< a step after which the installer is killed
};

/// Starts the installer for `task` from `executable`, detached from this process, and waits up
/// to `limit` for it to report ready. Throws UpdateError, after stopping the installer, when it
/// fails to start or report.
void startInstaller(const InstallerTask& task, const std::filesystem::path& executable,
                    std::chrono::milliseconds limit);

/// When this process was started in installer mode, runs the installer and returns the exit
/// status for main to return; none in a normal start.
std::optional<int> runInstallerIfRequested();

}  // namespace tavrel::updater
