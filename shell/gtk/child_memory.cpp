#include "shell/gtk/child_memory.h"

#include <cstdlib>
#include <stdexcept>

namespace tavrel::shell::gtk {
namespace {

// glibc maps blocks from this size up on their own and unmaps them when freed. Left to itself it
// raises the bar to the largest block freed so far, so after the first drawing canvas closes
// (8 MiB at 1920×1080), every later one comes from the heap, whose middle it never returns: the
// web process kept tens of MiB per drawing session. 2 MiB still maps every full-screen canvas
// (3.5 MiB at 1280×720) but keeps the smaller blocks of a page load on the heap, where mapping
// fresh pages for each would slow loading.
constexpr char mmapThresholdTunable[] = "glibc.malloc.mmap_threshold";
constexpr char mmapThresholdBytes[] = "2097152";

}  // namespace

std::string withTunable(std::string_view tunables, std::string_view name, std::string_view value) {
  std::string_view rest = tunables;
  while (!rest.empty()) {
    const std::size_t end = rest.find(':');
    const std::string_view entry = rest.substr(0, end);
    if (entry.substr(0, entry.find('=')) == name) return std::string(tunables);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::string result(tunables);
  if (!result.empty()) result += ':';
  result.append(name).append("=").append(value);
  return result;
}

void releaseLargeBlocksInChildProcesses() {
  const char* current = std::getenv("GLIBC_TUNABLES");
  const std::string tunables =
      withTunable(current ? current : "", mmapThresholdTunable, mmapThresholdBytes);
  if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
    throw std::runtime_error("cannot set GLIBC_TUNABLES for the web processes");
}

}  // namespace tavrel::shell::gtk
