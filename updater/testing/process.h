#pragma once
// Starting helper processes from tests.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::updater::testing {

/// Starts `argv` (the program looked up on PATH when it has no slash) with this process's
/// environment plus the `NAME=value` entries of `extra`. With a `log`, the process's standard
/// output and error append to that file. Throws std::runtime_error when it cannot start.
pid_t startProcess(std::vector<std::string> argv, const std::vector<std::string>& extra = {},
                   const std::filesystem::path& log = {});

}  // namespace tavrel::updater::testing
