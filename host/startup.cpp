/*
 * Turns the flags into a start URL, and that URL into window and application settings. The URL
 * carries the mode: both settings functions test it with isNormalMode, so they agree only when
 * given the same one. The tree and handler helpers take their trees by value or hand them over by
 * move, and nothing here keeps state between calls.
 */
#include "host/startup.h"

#include "host/build_settings.h"
#include "host/file_server.h"
#include "host/page_policy.h"
#include "host/router.h"

namespace tavrel {

FileTree takeSubTree(const FileTree& tree, std::string_view top) {
  SubTree sub = tree.subTree(top);
  if (!sub.tree) throw StartupError(sub.error);
  // The sub-tree belongs to the local result, so it can be moved out instead of copied.
  return std::move(*sub.tree);
}

http::Handler annotationFilesHandler(FileTree annotation) {
  return stripPrefix(std::string(annotationFilesPrefix), fileServerHandler(std::move(annotation)));
}

std::string startURL(const Flags& flags) {
  if (flags.annotationCheck) return "/desktop-annotation/check.html";
  if (flags.mediaCheck) return std::string(mediaCheckPath);
  return "/";
}

shell::WindowSettings mainWindowSettings(const std::string& url, bool inspect) {
  shell::WindowSettings settings;
  settings.title = "Tavrel";
  settings.url = url;
  settings.width = 1280;
  settings.height = 800;
  settings.minWidth = 900;
  settings.minHeight = 600;
  settings.startMaximised = true;
  settings.openInspector = inspect;
  settings.fullScreenNone = true;
  settings.titleBar = isNormalMode(url) ? shell::TitleBar::hiddenInset : shell::TitleBar::standard;
  return settings;
}

shell::AppSettings appSettings(const std::string& url, http::Handler router,
                               std::function<void(const shell::SecondLaunch&)> onSecondLaunch) {
  shell::AppSettings settings;
  settings.name = "Tavrel";
  settings.description = "Tavrel Desktop";
  settings.terminateAfterLastWindowClosed = true;
  settings.requestHandler = std::move(router);
  settings.scheme = build::appScheme;
  // Reads settings.scheme, so the scheme has to be assigned first.
  settings.pages = pagePolicy(shell::appOrigin(settings.scheme));
  // In the check modes singleInstance stays empty and onSecondLaunch is dropped uncalled.
  if (isNormalMode(url)) {
    settings.singleInstance =
        shell::SingleInstance{build::singleInstanceId, std::move(onSecondLaunch)};
  }
  return settings;
}

}  // namespace tavrel
