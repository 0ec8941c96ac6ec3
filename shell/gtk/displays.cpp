/*
 * Copies the geometry, work area, name and primary flag of GDK's monitors into plain Display
 * values, which hold no GDK pointers.
 */
#include "shell/gtk/displays.h"

#include <gtk/gtk.h>

#include <string>

namespace tavrel::shell::gtk {

std::vector<Display> readDisplays() {
  std::vector<Display> displays;
  GdkDisplay* display = gdk_display_get_default();
  // Without a default display the list is empty, not an error.
  if (!display) return displays;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle bounds;
    GdkRectangle workArea;
    gdk_monitor_get_geometry(monitor, &bounds);
    gdk_monitor_get_workarea(monitor, &workArea);
    // On X11 the monitor's model is the RandR output name, such as "DUMMY0".
    const char* model = gdk_monitor_get_model(monitor);
    // A monitor without a model is named by its index, so the second becomes "display 1".
    displays.push_back(Display{
        .name = model ? model : "display " + std::to_string(i),
        .bounds = {bounds.x, bounds.y, bounds.width, bounds.height},
        .workArea = {workArea.x, workArea.y, workArea.width, workArea.height},
        .primary = gdk_monitor_is_primary(monitor) != FALSE,
    });
  }
  return displays;
}

}  // namespace tavrel::shell::gtk
