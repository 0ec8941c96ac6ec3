#include "shell/gtk/navigation.h"

#include <gtk/gtk.h>

#include <string_view>

#include "base/log.h"

namespace tavrel::shell::gtk {
namespace {

struct Guard {
  const PagePolicy& policy;
  std::function<void(const std::string&)> openInApp;
};

void openOnDesktop(WebKitWebView* view, const std::string& url) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, url.c_str(),
                              GDK_CURRENT_TIME, &error)) {
    logLine("cannot open " + url + " on the desktop: " + error->message);
    g_error_free(error);
  }
}

// Acts on `action` by the policy; true when the view itself should load the address.
bool follow(WebKitWebView* view, const Guard& guard, WebKitNavigationAction* action,
            bool newWindow) {
  const std::string url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool gesture = webkit_navigation_action_is_user_gesture(action);
  const LinkAction where = guard.policy.link ? guard.policy.link(url, gesture) : LinkAction::refuse;
  switch (where) {
    case LinkAction::app:
      if (!newWindow) return true;
      // An empty new window (window.open() to be written into) has nothing to show here.
      if (!std::string_view(url).starts_with("about:")) guard.openInApp(url);
      return false;
    case LinkAction::external:
      openOnDesktop(view, url);
      return false;
    case LinkAction::refuse:
      logLine("refused to open " + url);
      return false;
  }
  return false;
}

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // An ignored new-window action never reaches "create", so nothing is opened twice.
  if (follow(view, *static_cast<Guard*>(data), action,
             type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// window.open asks for a view without a policy decision first; no view is ever made for it.
GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
  follow(view, *static_cast<Guard*>(data), action, true);
  return nullptr;
}

}  // namespace

void guardNavigation(WebKitWebView* view, const PagePolicy& policy,
                     std::function<void(const std::string& url)> openInApp) {
  auto* guard = new Guard{policy, std::move(openInApp)};
  g_object_set_data_full(G_OBJECT(view), "tavrel-navigation-guard", guard,
                         [](gpointer data) { delete static_cast<Guard*>(data); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), guard);
  g_signal_connect(view, "create", G_CALLBACK(onCreate), guard);
}

}  // namespace tavrel::shell::gtk
