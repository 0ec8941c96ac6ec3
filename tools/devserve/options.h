#pragma once
// The command line of tavrel-devserve: --listen HOST:PORT [--screens N].

#include <optional>
#include <string>
#include <vector>

namespace tavrel::devserve {

/// What the harness was asked to do.
struct Options {
  std::string host;  ///< address to listen on, e.g. "127.0.0.1"
  int port = 0;      ///< port, 0 for any free one
  int screens = 1;   ///< displays the recording window host pretends to have, at least 1
};

/// The options, or an error message for a usage error.
struct OptionsParse {
  std::optional<Options> options;  ///< set on success
  std::string error;               ///< the problem, when `options` is absent
};

/// Reads `args` (without the program name); "--name value" and "--name=value" both work.
OptionsParse parseOptions(const std::vector<std::string>& args);

/// The usage text.
inline constexpr const char* usage = "usage: tavrel-devserve --listen HOST:PORT [--screens N]\n";

}  // namespace tavrel::devserve
