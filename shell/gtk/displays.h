#pragma once
// The display list from GDK's monitors.

#include <vector>

#include "shell/shell.h"

namespace tavrel::shell::gtk {

/// UI thread: the monitors of the default display, in GDK's order.
std::vector<Display> readDisplays();

}  // namespace tavrel::shell::gtk
