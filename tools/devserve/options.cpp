/*
 * Turns the command line into either filled Options or a message about the first problem found.
 * parseOptions brings both spellings of an option to one name and value, parseInt reads and bounds
 * the numbers, and failure builds the result without options.
 */
#include "tools/devserve/options.h"

#include <charconv>

namespace tavrel::devserve {
namespace {

// The whole text must be one number in range: "80x" leaves `end` at the x and "" has no digits, so
// both give nothing.
std::optional<int> parseInt(std::string_view text, int min, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  if (value < min || value > max) return {};
  return value;
}

OptionsParse failure(std::string message) {
  return {std::nullopt, std::move(message)};
}

}  // namespace

OptionsParse parseOptions(const std::vector<std::string>& args) {
  Options options;
  bool listenGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    // Only the first '=' splits, so a value may hold more of them.
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    } else if (name == "--listen" || name == "--screens") {
      if (i + 1 == args.size()) return failure(name + " needs a value");
      value = args[++i];
    }
    if (name == "--listen") {
      // The last colon splits, so "::1:8080" gives host "::1" and port 8080.
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0) return failure("--listen wants HOST:PORT");
      const auto port = parseInt(std::string_view(value).substr(colon + 1), 0, 65535);
      if (!port) return failure("bad port in --listen " + value);
      options.host = value.substr(0, colon);
      options.port = *port;
      listenGiven = true;
    } else if (name == "--screens") {
      const auto screens = parseInt(value, 1, 16);
      if (!screens) return failure("--screens wants a number from 1 to 16, not \"" + value + "\"");
      options.screens = *screens;
    } else {
      return failure("unknown argument " + args[i]);
    }
  }
  if (!listenGiven) return failure("--listen is required");
  return {options, {}};
}

}  // namespace tavrel::devserve
