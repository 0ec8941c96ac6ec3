#include "host/page_policy.h"

#include <array>
#include <filesystem>

#include "base/text.h"
#include "host/download_name.h"

namespace tavrel {
namespace {

// Schemes the desktop has a handler for and a user may mean to leave the app with.
constexpr std::array externalSchemes = {std::string_view("http"), std::string_view("https"),
                                        std::string_view("mailto"), std::string_view("tel"),
                                        std::string_view("sms")};
// Pages with no content of their own: they take the origin of the page that opened them.
constexpr std::array blankPages = {std::string_view("about:blank"),
                                   std::string_view("about:srcdoc")};

std::string scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  return text::asciiLower(url.substr(0, colon));
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         text::equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool onOrigin(std::string_view url, std::string_view origin) {
  if (startsWithIgnoringCase(url, "blob:")) url.remove_prefix(5);
  if (!startsWithIgnoringCase(url, origin)) return false;
  // "tavrel://app.example" or "tavrel://app:80" is another origin.
  const std::string_view rest = url.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

shell::LinkAction linkAction(std::string_view url, bool userGesture, std::string_view origin) {
  if (onOrigin(url, origin)) return shell::LinkAction::app;
  for (const std::string_view blank : blankPages) {
    if (text::equalsIgnoringCase(url, blank)) return shell::LinkAction::app;
  }
  const std::string name = scheme(url);
  for (const std::string_view external : externalSchemes) {
    // Nothing leaves the app by itself: a redirect or a frame is no user's choice.
    if (name == external)
      return userGesture ? shell::LinkAction::external : shell::LinkAction::refuse;
  }
  return shell::LinkAction::refuse;
}

shell::PagePolicy pagePolicy(const std::string& origin) {
  shell::PagePolicy policy;
  policy.link = [origin](const std::string& url, bool userGesture) {
    return linkAction(url, userGesture, origin);
  };
  policy.capture = [origin](const std::string& pageUrl) { return onOrigin(pageUrl, origin); };
  policy.download = [origin](const shell::DownloadRequest& download) -> std::optional<std::string> {
    if (!onOrigin(download.url, origin)) return std::nullopt;
    const std::filesystem::path folder(download.folder);
    const std::string name =
        freeName(safeFileName(download.suggestedName), [&](const std::string& candidate) {
          std::error_code error;
          return std::filesystem::exists(folder / candidate, error) || error;
        });
    return (folder / name).string();
  };
  return policy;
}

}  // namespace tavrel
