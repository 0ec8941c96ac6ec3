/*
 * Formats a timestamped line and writes it to standard error under a process-wide lock.
 */
#include "host/log.h"

#include <ctime>
#include <iostream>
#include <mutex>
#include <string>

namespace tavrel {

void logLine(std::string_view message) {
  static std::mutex writing;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::string line = std::string(stamp) + " " + std::string(message) + "\n";
  // Taken only once the line is complete, so threads wait just for the output.
  std::lock_guard lock(writing);
  std::cerr << line << std::flush;
}

}  // namespace tavrel
