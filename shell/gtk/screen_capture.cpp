/*
 * Decides whether web views may offer screen sharing by asking the session bus for the desktop
 * portal, and disables WebKit's ScreenCapture feature in a view's settings when the answer is no.
 * The blocking bus calls happen on the first query; the stored answer serves every later view.
 */
#include "shell/gtk/screen_capture.h"

#include <gio/gio.h>

#include <cstring>
#include <initializer_list>

namespace tavrel::shell::gtk {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";

// Asks the bus without starting anything: a running portal, or one the bus can activate.
bool askBus() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  bool found = false;
  // The first list holds names that have an owner now, the second those the bus can start on
  // demand, so an idle portal still counts.
  for (const char* method : {"ListNames", "ListActivatableNames"}) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply) continue;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    const char* name = nullptr;
    // "&s" borrows each string from `reply`, so `name` must not be used once the reply is
    // released.
    while (!found && g_variant_iter_next(names, "&s", &name))
      found = std::strcmp(name, portalName) == 0;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    if (found) break;
  }
  g_object_unref(bus);
  return found;
}

}  // namespace

bool screenCastPortalExists() {
  static const bool exists = askBus();
  return exists;
}

void offerScreenCaptureOnlyWithPortal(WebKitSettings* settings) {
  if (screenCastPortalExists()) return;
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::strcmp(webkit_feature_get_identifier(feature), "ScreenCapture") == 0)
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  webkit_feature_list_unref(features);
}

}  // namespace tavrel::shell::gtk
