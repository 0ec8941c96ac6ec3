#pragma once
// The log of every native layer: one line per message on standard error,
// "YYYY/MM/DD HH:MM:SS message" in local time.

#include <ctime>
#include <string>
#include <string_view>

namespace tavrel {

/// Writes one log line stamped with the current local time; safe from any thread.
void logLine(std::string_view message);

/// The line `logLine` writes for `message` at the local time `when`, with its newline.
std::string formatLogLine(const std::tm& when, std::string_view message);

}  // namespace tavrel
