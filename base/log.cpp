/*
 * Formats a time-stamped line and writes it to standard error under one lock shared by all
 * callers.
 */
#include "base/log.h"

#include <iostream>
#include <mutex>

namespace tavrel {

std::string formatLogLine(const std::tm& when, std::string_view message) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &when);
  return std::string(stamp) + " " + std::string(message) + "\n";
}

void logLine(std::string_view message) {
  static std::mutex writing;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string line = formatLogLine(local, message);
  // The line is already complete here, so threads wait only for the write itself.
  std::lock_guard lock(writing);
  std::cerr << line << std::flush;
}

}  // namespace tavrel
