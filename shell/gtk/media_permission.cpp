/*
 * Connects a view's "permission-request" signal to the policy and answers each capture request on
 * the spot, before the handler returns.
 */
#include "shell/gtk/media_permission.h"

#include <string>

#include "base/log.h"

namespace tavrel::shell::gtk {
namespace {

gboolean onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
  // FALSE passes other kinds of request on to WebKit's default handling.
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) &&
      !WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request))
    return FALSE;
  const auto& policy = *static_cast<const PagePolicy*>(data);
  // Frames of other origins never load (the navigation guard), so the page is the requester.
  const char* uri = webkit_web_view_get_uri(view);
  const std::string page = uri ? uri : "";
  // Without a capture callback each of these requests is denied; a view without an address is
  // judged as "".
  if (policy.capture && policy.capture(page)) {
    webkit_permission_request_allow(request);
  } else {
    logLine("refused media capture to " + page);
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace

void answerCaptureRequests(WebKitWebView* view, const PagePolicy& policy) {
  g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest),
                   const_cast<PagePolicy*>(&policy));
}

}  // namespace tavrel::shell::gtk
