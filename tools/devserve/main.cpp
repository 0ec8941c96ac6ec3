// tavrel-devserve: the app's router and embedded content over loopback HTTP, so that browsers,
// curl and the page tests reach exactly what the web views reach. Never part of the app.

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "base/log.h"
#include "host/annotation_controller.h"
#include "host/build_settings.h"
#include "host/content/embedded.h"
#include "host/file_tree.h"
#include "host/router.h"
#include "host/site.h"
#include "host/startup.h"
#include "host/testing/recording_window_host.h"
#include "host/update_controller.h"
#include "tools/devserve/bridge.h"
#include "tools/devserve/options.h"

namespace {

// An empty site when the web client was not built, so the annotation pages stay reachable.
tavrel::FileTree siteTree(const tavrel::FileTree& packed) {
  tavrel::SubTree site = packed.subTree("frontend");
  if (site.tree) return *site.tree;
  std::cerr << "tavrel-devserve: no web client built (" << site.error << "); serving no site\n";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = tavrel::devserve::parseOptions({argv + 1, argv + argc});
  if (!parsed.options) {
    std::cerr << "tavrel-devserve: " << parsed.error << "\n" << tavrel::devserve::usage;
    return 2;
  }
  const auto& options = *parsed.options;

  // The recording window host stands in for real windows and logs each call it receives.
  tavrel::recordingWindowHost windowHost(options.screens);
  windowHost.onCall([](const std::string& call) { tavrel::logLine("window host: " + call); });
  tavrel::annotationController annotation(windowHost);
  // The updater stays off here: a harness must never replace its own folder.
  tavrel::updateController updates(tavrel::build::appVersion);

  tavrel::http::Handler router;
  try {
    const auto annotationFiles = tavrel::takeSubTree(
        tavrel::FileTree::fromBlob(tavrel::embedded::annotationTree()), "annotation");
    router = tavrel::newRouter({
        tavrel::embedded::mediaCheck(),
        [&annotation](auto& response, const auto& request) {
          annotation.ServeHTTP(response, request);
        },
        [&updates](auto& response, const auto& request) { updates.ServeHTTP(response, request); },
        tavrel::annotationFilesHandler(annotationFiles),
        tavrel::frontendHandler(
            siteTree(tavrel::FileTree::fromBlob(tavrel::embedded::frontendTree()))),
    });
  } catch (const std::exception& error) {
    std::cerr << "tavrel-devserve: " << error.what() << "\n";
    return 1;
  }

  httplib::Server server;
  tavrel::devserve::serveAll(server, router);
  tavrel::devserve::refuseSharedPorts(server);
  const int port = options.port == 0
                       ? server.bind_to_any_port(options.host)
                       : (server.bind_to_port(options.host, options.port) ? options.port : -1);
  if (port < 0) {
    std::cerr << "tavrel-devserve: cannot listen on " << options.host << ":" << options.port << ": "
              << std::strerror(errno) << "\n";
    return 1;
  }
  std::cout << "listening on http://" << options.host << ":" << port << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
