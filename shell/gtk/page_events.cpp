/*
 * Sends an event into a page through one constant script: the name and JSON text travel as script
 * arguments, so quotes in a payload never become part of the script source.
 */
#include "shell/gtk/page_events.h"

namespace tavrel::shell::gtk {

void dispatchToPage(WebKitWebView* view, const std::string& event, const std::string& json) {
  static constexpr char script[] =
      "if (globalThis.__tavrelDispatch) globalThis.__tavrelDispatch(name, JSON.parse(payload));";
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "name", "s", event.c_str());
  g_variant_dict_insert(&arguments, "payload", "s", json.c_str());
  // No callback is given, so an error the script raises is not reported to the caller.
  webkit_web_view_call_async_javascript_function(view, script, -1, g_variant_dict_end(&arguments),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tavrel::shell::gtk
