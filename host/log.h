#pragma once
// The host's log: one line per message on standard error, "YYYY/MM/DD HH:MM:SS message" in
// local time.

#include <string_view>

namespace tavrel {

/// Writes one log line; safe from any thread.
void logLine(std::string_view message);

}  // namespace tavrel
