#pragma once
// The app's command line: four boolean flags in the usual single-dash or double-dash syntax.

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

/// The four start-up flags, all false unless given.
struct Flags {
  bool mediaCheck = false;           ///< "media-check": open the media check page
  bool inspect = false;              ///< "inspect": open the web inspector at start
  bool annotationCheck = false;      ///< "annotation-check": open the annotation check page
  bool annotationNoProtect = false;  ///< "annotation-no-protect": toolbox visible to capture
};

/// A request to end the process instead of starting.
struct FlagExit {
  int status = 0;    ///< exit status: 0 after help, 2 after a usage error
  std::string text;  ///< what to print on standard error first
};

/// The outcome of reading the command line.
struct FlagParse {
  Flags flags;                    ///< the flags read
  std::optional<FlagExit> exit;   ///< set when the process must end now
  std::vector<std::string> rest;  ///< the arguments after the flags
};

/// Reads `args` (without the program name). "-name" or "--name" sets a flag; "-name=value"
/// takes true/false/1/0/t/f in any letter case; "--" or the first non-flag argument ends the
/// flags; "-h", "-help" and "--help" ask for the usage.
FlagParse parseFlags(const std::vector<std::string>& args);

/// The usage text: a heading and each flag with its help text, sorted by name.
std::string flagUsage();

}  // namespace tavrel
