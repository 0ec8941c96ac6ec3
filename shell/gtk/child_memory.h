#pragma once
// Memory settings for WebKit's web and network processes, which read them from the environment
// they inherit: glibc has no other way in.

#include <string>
#include <string_view>

namespace tavrel::shell::gtk {

/// `tunables`, a GLIBC_TUNABLES value, with `name=value` appended; unchanged when it already
/// sets `name`, so that a value given by the user wins.
std::string withTunable(std::string_view tunables, std::string_view name, std::string_view value);

/// Makes the processes WebKit starts from now on give large freed blocks back to the system at
/// once. Call before the first web view, while no other thread reads the environment.
void releaseLargeBlocksInChildProcesses();

}  // namespace tavrel::shell::gtk
