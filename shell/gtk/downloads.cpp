/*
 * Follows each download from start to end through WebKit's signals. The start handler attaches an
 * Outcome to the download; choosing the destination fills in its file or a refusal, and a failure
 * fills in its error. WebKit emits "finished" after a failure as well as after a success, so that
 * handler alone reports to the page.
 */
#include "shell/gtk/downloads.h"

#include <nlohmann/json.hpp>
#include <string>

#include "base/log.h"
#include "shell/gtk/page_events.h"

namespace tavrel::shell::gtk {
namespace {

// What one download has come to; lives as long as the download.
struct Outcome {
  // Stays empty when the download is refused before a file is chosen.
  std::string file;
  // Empty means success; the first error recorded is the one reported.
  std::string error;
};

// Valid only once onDownloadStarted has attached the Outcome; the pointer is not checked.
Outcome& outcomeOf(WebKitDownload* download) {
  return *static_cast<Outcome*>(g_object_get_data(G_OBJECT(download), "tavrel-download"));
}

void tellPage(WebKitDownload* download, const Outcome& outcome) {
  nlohmann::json payload = {{"file", outcome.file}, {"saved", outcome.error.empty()}};
  if (!outcome.error.empty()) {
    payload["error"] = outcome.error;
    logLine("download failed: " + outcome.error);
  }
  // A download need not belong to a web view; then there is no page to tell.
  if (WebKitWebView* view = webkit_download_get_web_view(download))
    dispatchToPage(view, "download", payload.dump());
}

gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer data) {
  const auto& policy = *static_cast<const PagePolicy*>(data);
  Outcome& outcome = outcomeOf(download);
  const std::string url = webkit_uri_request_get_uri(webkit_download_get_request(download));
  std::optional<std::string> file;
  try {
    if (policy.download) file = policy.download({url, suggestedName, downloadsFolder()});
  } catch (const std::exception& error) {
    // An exception must not pass through GLib's C code, so a policy that throws counts as a
    // refusal with its message.
    outcome.error = error.what();
  }
  if (!file) {
    // Set before cancelling, because the cancellation arrives in onFailed as an error too and must
    // not replace the reason.
    if (outcome.error.empty()) outcome.error = "refused the download of " + url;
    webkit_download_cancel(download);
    return TRUE;
  }
  outcome.file = *file;
  // A file that appears meanwhile fails the download rather than being overwritten.
  webkit_download_set_allow_overwrite(download, FALSE);
  // WebKit takes the destination as a URI here, and g_filename_to_uri converts absolute paths
  // only.
  gchar* destination = g_filename_to_uri(file->c_str(), nullptr, nullptr);
  webkit_download_set_destination(download, destination);
  g_free(destination);
  return TRUE;
}

void onFailed(WebKitDownload* download, GError* error, gpointer) {
  Outcome& outcome = outcomeOf(download);
  if (outcome.error.empty()) outcome.error = error->message;
}

void onFinished(WebKitDownload* download, gpointer) {
  tellPage(download, outcomeOf(download));
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer policy) {
  g_object_set_data_full(G_OBJECT(download), "tavrel-download", new Outcome,
                         [](gpointer data) { delete static_cast<Outcome*>(data); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), policy);
  g_signal_connect(download, "failed", G_CALLBACK(onFailed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(onFinished), nullptr);
}

}  // namespace

std::string downloadsFolder() {
  const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // GLib owns `folder`, while the fallback is allocated here; g_free accepts the null left when it
  // wasn't needed.
  gchar* fallback = folder ? nullptr : g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  std::string path = folder ? folder : fallback;
  g_free(fallback);
  g_mkdir_with_parents(path.c_str(), 0700);
  return path;
}

void handleDownloads(WebKitWebContext* context, const PagePolicy& policy) {
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted),
                   const_cast<PagePolicy*>(&policy));
}

}  // namespace tavrel::shell::gtk
