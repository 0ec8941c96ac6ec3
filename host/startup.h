#pragma once
// The pieces of start-up that decide things, kept apart from main() so they can be tested:
// re-rooting the embedded trees, the file handlers, the start page and the window settings.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/http.h"
#include "host/file_tree.h"
#include "host/flags.h"
#include "shell/shell.h"

namespace tavrel {

/// Thrown when start-up cannot go on; the message is the log line.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The tree under `top` of `tree`; throws StartupError with the reason when there is none.
FileTree takeSubTree(const FileTree& tree, std::string_view top);

/// The annotation-file handler: a file server over `annotation` behind "/desktop-annotation/".
http::Handler annotationFilesHandler(FileTree annotation);

/// The page the main window opens: the annotation check, the media check, or the site's root.
std::string startURL(const Flags& flags);

/// True for the normal mode (the web client), recognised by its start URL "/".
inline bool isNormalMode(std::string_view url) {
  return url == "/";
}

/// The main window's settings for `url`, with the web inspector open when `inspect`.
shell::WindowSettings mainWindowSettings(const std::string& url, bool inspect);

/// The application's settings around `router`; single instance only in the normal mode, where
/// a second launch calls `onSecondLaunch` in the running instance.
shell::AppSettings appSettings(const std::string& url, http::Handler router,
                               std::function<void(const shell::SecondLaunch&)> onSecondLaunch);

}  // namespace tavrel
