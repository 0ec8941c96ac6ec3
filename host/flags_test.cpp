/*
 * Runs parseFlags over tables of command lines, one for accepted input, one for usage errors and
 * one for help. Accepted rows compare the flags and the remaining arguments, while the others
 * compare the exit status and the complete text. The expected usage is shared by the error and
 * help tests.
 */
#include "host/flags.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// Spelled out here instead of taken from flagUsage, so a changed order, indent or help text fails
// the tests; a new flag needs its two lines here.
const std::string usage =
    "Usage of tavrel:\n"
    "  -annotation-check\n"
    "    \tOpen the drawing overlay verification page\n"
    "  -annotation-no-protect\n"
    "    \tShow the annotation toolbox in screen capture (testing over remote desktop)\n"
    "  -inspect\n"
    "    \tOpen developer tools (Windows; macOS requires a devtools build)\n"
    "  -media-check\n"
    "    \tOpen the local microphone and screen capture check\n";

struct Accepted {
  std::vector<std::string> args;
  Flags flags;
  std::vector<std::string> rest;
};

// A field added to Flags must be added here too, or the tests would not notice a wrong value in
// it.
bool operator==(const Flags& a, const Flags& b) {
  return a.mediaCheck == b.mediaCheck && a.inspect == b.inspect &&
         a.annotationCheck == b.annotationCheck && a.annotationNoProtect == b.annotationNoProtect;
}

// Every accepted syntax: one or two dashes, explicit values in any case, the last value wins,
// and "--" or the first non-flag argument ends the flags.
TEST(Flags, Accepted) {
  // Rows for false values first set the flag, because false alone would look the same as the
  // default.
  const Accepted cases[] = {
      {{}, {}, {}},
      {{"-media-check"}, {.mediaCheck = true}, {}},
      {{"--inspect"}, {.inspect = true}, {}},
      {{"-annotation-check", "--annotation-no-protect"},
       {.annotationCheck = true, .annotationNoProtect = true},
       {}},
      {{"-inspect=true"}, {.inspect = true}, {}},
      {{"--inspect=TRUE"}, {.inspect = true}, {}},
      {{"-inspect=True"}, {.inspect = true}, {}},
      {{"-inspect=t"}, {.inspect = true}, {}},
      {{"-inspect=T"}, {.inspect = true}, {}},
      {{"-inspect=1"}, {.inspect = true}, {}},
      {{"-inspect", "-inspect=false"}, {}, {}},
      {{"-inspect", "-inspect=False"}, {}, {}},
      {{"-inspect", "--inspect=F"}, {}, {}},
      {{"-inspect", "-inspect=0"}, {}, {}},
      {{"--", "-inspect"}, {}, {"-inspect"}},
      {{"-media-check", "--", "-inspect"}, {.mediaCheck = true}, {"-inspect"}},
      {{"file.txt", "-inspect"}, {}, {"file.txt", "-inspect"}},
      {{"-inspect", "-", "-media-check"}, {.inspect = true}, {"-", "-media-check"}},
  };
  for (const auto& c : cases) {
    const FlagParse parsed = parseFlags(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_FALSE(parsed.exit) << what;
    // The comparison is made here because gtest's own code would not find an operator== declared
    // in an unnamed namespace.
    EXPECT_TRUE(parsed.flags == c.flags) << what;
    EXPECT_EQ(parsed.rest, c.rest) << what;
  }
}

// Unknown flags, bad syntax and bad values end with status 2: an error line, then the usage.
TEST(Flags, UsageErrors) {
  // Messages show one dash even for "--Inspect", as the parser rebuilds them from the bare name.
  // That row also shows that names are case-sensitive and that an error after a good flag still
  // ends the parse.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-verbose"}, "flag provided but not defined: -verbose"},
      {{"--media-check", "--Inspect"}, "flag provided but not defined: -Inspect"},
      {{"-inspect=yes"}, "invalid boolean value \"yes\" for -inspect: parse error"},
      {{"-inspect="}, "invalid boolean value \"\" for -inspect: parse error"},
      {{"---inspect"}, "bad flag syntax: ---inspect"},
      {{"-=true"}, "bad flag syntax: -=true"},
  };
  for (const auto& [args, message] : cases) {
    const FlagParse parsed = parseFlags(args);
    // The lines below dereference exit, so a missing one must stop the test.
    ASSERT_TRUE(parsed.exit) << message;
    EXPECT_EQ(parsed.exit->status, 2) << message;
    EXPECT_EQ(parsed.exit->text, message + "\n" + usage);
  }
}

// Asking for help prints the usage alone and ends with status 0, even after other flags.
TEST(Flags, Help) {
  // The first element spells out its type so that the list's element type can be deduced.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"-help"}, {"--help"}, {"--h"}, {"-inspect", "-help"}}) {
    const FlagParse parsed = parseFlags(args);
    ASSERT_TRUE(parsed.exit) << args.back();
    EXPECT_EQ(parsed.exit->status, 0);
    EXPECT_EQ(parsed.exit->text, usage);
  }
  EXPECT_EQ(flagUsage(), usage);
}

}  // namespace
}  // namespace tavrel
