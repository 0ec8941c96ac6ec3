// The allocator setting for the web processes joins whatever tunables the user gave, and never
// overrides one the user set.
#include "shell/gtk/child_memory.h"

#include <gtest/gtest.h>

namespace tavrel::shell::gtk {
namespace {

TEST(ChildMemory, AddsTheTunableBesideTheUsersOwn) {
  struct Case {
    const char* given;
    const char* expected;
  };
  const Case cases[] = {
      {"", "glibc.malloc.mmap_threshold=131072"},
      {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=131072"},
      {"glibc.malloc.mmap_threshold=65536", "glibc.malloc.mmap_threshold=65536"},
      {"glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=1",
       "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=1"},
      // A name that merely starts like ours is another tunable.
      {"glibc.malloc.mmap_threshold_x=1",
       "glibc.malloc.mmap_threshold_x=1:glibc.malloc.mmap_threshold=131072"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withTunable(c.given, "glibc.malloc.mmap_threshold", "131072"), c.expected)
        << "given \"" << c.given << "\"";
  }
}

}  // namespace
}  // namespace tavrel::shell::gtk
