/*
 * Reads the command line against one table of flags, which also produces the usage text.
 * parseFlags goes left to right and stops at the first error or help request, leaving earlier
 * flags set and the rest unfilled, so callers must look at exit before using the other results.
 */
#include "host/flags.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/text.h"

namespace tavrel {
namespace {

struct FlagDefinition {
  std::string_view name;
  std::string_view help;
  // A pointer to member lets one assignment in parseFlags set whichever field the matched row
  // names.
  bool Flags::*field;
};

// Sorted by name, the order of the usage text.
constexpr std::array flagDefinitions = {
    FlagDefinition{"annotation-check", "Open the drawing overlay verification page",
                   &Flags::annotationCheck},
    FlagDefinition{"annotation-no-protect",
                   "Show the annotation toolbox in screen capture (testing over remote desktop)",
                   &Flags::annotationNoProtect},
    FlagDefinition{"inspect", "Open developer tools (Windows; macOS requires a devtools build)",
                   &Flags::inspect},
    FlagDefinition{"media-check", "Open the local microphone and screen capture check",
                   &Flags::mediaCheck},
};

// Empty text matches neither list, so "-inspect=" is an error and not a plain "-inspect".
std::optional<bool> parseBool(std::string_view text) {
  const std::string lower = text::asciiLower(text);
  if (lower == "1" || lower == "t" || lower == "true") return true;
  if (lower == "0" || lower == "f" || lower == "false") return false;
  return std::nullopt;
}

FlagExit usageError(const std::string& message) {
  return {2, message + "\n" + flagUsage()};
}

}  // namespace

std::string flagUsage() {
  std::string usage = "Usage of tavrel:\n";
  for (const FlagDefinition& flag : flagDefinitions) {
    usage += "  -";
    usage += flag.name;
    usage += "\n    \t";
    usage += flag.help;
    usage += "\n";
  }
  return usage;
}

FlagParse parseFlags(const std::vector<std::string>& args) {
  FlagParse result;
  std::size_t next = 0;
  for (; next < args.size(); ++next) {
    const std::string& arg = args[next];
    // A lone "-" or an empty argument is too short to be a flag; it ends the flags and stays in
    // the rest.
    if (arg.size() < 2 || arg[0] != '-') break;
    if (arg == "--") {
      ++next;
      break;
    }
    // "---inspect" loses two dashes and leaves "-inspect", which the next check rejects.
    std::string_view body = std::string_view(arg).substr(arg[1] == '-' ? 2 : 1);
    if (body.empty() || body[0] == '-' || body[0] == '=') {
      result.exit = usageError("bad flag syntax: " + arg);
      return result;
    }
    const std::size_t equals = body.find('=');
    // Without an equals sign, npos makes the name the whole body.
    const std::string_view name = body.substr(0, equals);
    const auto flag = std::find_if(flagDefinitions.begin(), flagDefinitions.end(),
                                   [&](const FlagDefinition& s) { return s.name == name; });
    if (flag == flagDefinitions.end()) {
      // Help is not in the table, so it is recognised only after the search fails. The value is
      // already cut off, so "-help=x" also prints the usage.
      if (name == "h" || name == "help") {
        result.exit = FlagExit{0, flagUsage()};
      } else {
        result.exit = usageError("flag provided but not defined: -" + std::string(name));
      }
      return result;
    }
    bool value = true;
    if (equals != std::string_view::npos) {
      const std::string_view text = body.substr(equals + 1);
      const auto parsed = parseBool(text);
      if (!parsed) {
        result.exit = usageError("invalid boolean value \"" + std::string(text) + "\" for -" +
                                 std::string(name) + ": parse error");
        return result;
      }
      value = *parsed;
    }
    result.flags.*(flag->field) = value;
  }
  // When every argument was a flag, next equals args.size() and the rest is empty.
  result.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
  return result;
}

}  // namespace tavrel
