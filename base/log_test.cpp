#include "base/log.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// A line is the local date and time to the second, a space, the message and a newline, with
// every field zero-padded.
TEST(Log, LineFormat) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  EXPECT_EQ(formatLogLine(when, "updater: offline"), "2026/01/05 07:08:09 updater: offline\n");
  EXPECT_EQ(formatLogLine(when, ""), "2026/01/05 07:08:09 \n");
}

}  // namespace
}  // namespace tavrel
