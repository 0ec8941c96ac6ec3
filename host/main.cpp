// The app's entry point: reads the flags, prepares the embedded content and the router, creates
// the application in the desktop shell, opens the main window and runs the event loop.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "host/annotation_controller.h"
#include "host/build_settings.h"
#include "host/content/embedded.h"
#include "host/file_tree.h"
#include "host/flags.h"
#include "host/router.h"
#include "host/shell_host.h"
#include "host/site.h"
#include "host/startup.h"
#include "host/update_controller.h"
#include "host/updater_setup.h"
#include "shell/shell.h"
#include "updater/installer.h"

namespace tavrel {
namespace {

// The main window, published once it exists for the second-launch handler on another thread.
using MainWindowCell = std::atomic<std::shared_ptr<shell::Window>>;

Flags readFlagsOrExit(int argc, char** argv) {
  FlagParse parsed = parseFlags({argv + 1, argv + argc});
  if (parsed.exit) {
    std::fputs(parsed.exit->text.c_str(), stderr);
    std::exit(parsed.exit->status);
  }
  return parsed.flags;
}

// The site and annotation-file handlers over the embedded trees, each re-rooted at its folder.
struct ContentHandlers {
  http::Handler site;
  http::Handler annotationFiles;
};

ContentHandlers contentHandlers() {
  const FileTree frontend = takeSubTree(FileTree::fromBlob(embedded::frontendTree()), "frontend");
  const FileTree annotation =
      takeSubTree(FileTree::fromBlob(embedded::annotationTree()), "annotation");
  return {frontendHandler(frontend), annotationFilesHandler(annotation)};
}

// A later launch brings the running instance's main window forward, once there is one.
std::function<void(const shell::SecondLaunch&)> restoreMainWindow(MainWindowCell& cell) {
  return [&cell](const shell::SecondLaunch&) {
    const std::shared_ptr<shell::Window> window = cell.load(std::memory_order_acquire);
    if (!window) return;
    window->unminimise();
    window->show();
    window->focus();
  };
}

int run(const Flags& flags, int argc, char** argv) {
  const ContentHandlers content = contentHandlers();

  // The window host and the controllers outlive the application, which is destroyed first.
  shellHost windowHost(flags.annotationNoProtect);
  annotationController annotation(windowHost);
  const http::Handler annotationApi = [&annotation](http::Response& response,
                                                    const http::Request& request) {
    annotation.ServeHTTP(response, request);
  };
  updateController updates(build::appVersion);
  const http::Handler updateApi = [&updates](http::Response& response,
                                             const http::Request& request) {
    updates.ServeHTTP(response, request);
  };

  const std::string url = startURL(flags);
  MainWindowCell mainWindow;
  const http::Handler router = newRouter(
      {embedded::mediaCheck(), annotationApi, updateApi, content.annotationFiles, content.site});

  const std::unique_ptr<shell::Application> app =
      shell::createApplication(appSettings(url, router, restoreMainWindow(mainWindow)), argc, argv);
  windowHost.setApp(app.get());
  startUpdater(*app, updates);

  const shell::WindowHandle window = app->openWindow(mainWindowSettings(url, flags.inspect));
  mainWindow.store(window, std::memory_order_release);
  window->onClosing([&annotation] { annotation.Close(); });

  if (const auto error = app->run()) {
    logLine(*error);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tavrel

int main(int argc, char** argv) {
  // The installer mode hides behind the environment, never behind the flags.
  if (const auto status = tavrel::updater::runInstallerIfRequested()) return *status;
  const tavrel::Flags flags = tavrel::readFlagsOrExit(argc, argv);
  try {
    return tavrel::run(flags, argc, argv);
  } catch (const std::exception& error) {
    tavrel::logLine(error.what());
    return 1;
  }
}
