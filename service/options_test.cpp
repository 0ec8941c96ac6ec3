#include "service/options.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

const char* environmentOf(const char* name) {
  if (std::string_view(name) == "XDG_DATA_HOME") return "/xdg";
  if (std::string_view(name) == "HOME") return "/home/u";
  return nullptr;
}

// Each form of every option is read; defaults fill the rest.
TEST(ServiceOptions, ReadsEveryOption) {
  const auto parse =
      parseOptions({"--data", "/d", "--api=127.0.0.1:0", "--stream", "[::1]:9", "--seed-user",
                    "a@b.c:pa:ss", "--allow-remote", "--reconnect-grace=5",
                    "--allow-transcript-seeding", "--transcript-inactivity", "7"},
                   environmentOf);
  ASSERT_FALSE(parse.exitStatus) << parse.message;
  EXPECT_EQ(parse.options.dataFolder, "/d");
  EXPECT_EQ(parse.options.apiAddress, "127.0.0.1:0");
  EXPECT_EQ(parse.options.streamAddress, "[::1]:9");
  ASSERT_TRUE(parse.options.seedUser);
  EXPECT_EQ(parse.options.seedUser->email, "a@b.c");
  EXPECT_EQ(parse.options.seedUser->password, "pa:ss");
  EXPECT_TRUE(parse.options.allowRemote);
  EXPECT_EQ(parse.options.reconnectGraceSeconds, 5);
  EXPECT_TRUE(parse.options.allowTranscriptSeeding);
  EXPECT_EQ(parse.options.transcriptInactivitySeconds, 7);

  const auto defaults = parseOptions({}, environmentOf);
  EXPECT_EQ(defaults.options.dataFolder, "/xdg/tavrel-service");
  EXPECT_EQ(defaults.options.apiAddress, "127.0.0.1:8001");
  EXPECT_EQ(defaults.options.streamAddress, "127.0.0.1:8002");
  EXPECT_FALSE(defaults.options.allowRemote);
  EXPECT_EQ(defaults.options.reconnectGraceSeconds, 60);
  EXPECT_FALSE(defaults.options.allowTranscriptSeeding);
  EXPECT_EQ(defaults.options.transcriptInactivitySeconds, 900);
  EXPECT_EQ(parseOptions({},
                         [](const char* name) -> const char* {
                           return std::string_view(name) == "HOME" ? "/home/u" : nullptr;
                         })
                .options.dataFolder,
            "/home/u/.local/share/tavrel-service");
}

// Usage errors end with status 2 and say what was wrong; help ends with 0.
TEST(ServiceOptions, RefusesBadCommandLines) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--help"}, 0, "usage:"},
      {{"--port", "1"}, 2, "unknown argument --port"},
      {{"--data"}, 2, "--data needs a value"},
      {{"--api="}, 2, "--api needs a value"},
      {{"--seed-user", "nobody"}, 2, "EMAIL:PASSWORD"},
      {{"--seed-user", "a@b:"}, 2, "EMAIL:PASSWORD"},
      {{"--allow-remote=yes"}, 2, "takes no value"},
      {{"--allow-transcript-seeding=1"}, 2, "takes no value"},
      {{"--reconnect-grace", "0"}, 2, "whole number of seconds"},
      {{"--reconnect-grace", "-5"}, 2, "whole number of seconds"},
      {{"--reconnect-grace", "1.5"}, 2, "whole number of seconds"},
      {{"--transcript-inactivity", "0"}, 2, "whole number of seconds"},
  };
  for (const auto& c : cases) {
    const auto parse = parseOptions(c.args, environmentOf);
    ASSERT_TRUE(parse.exitStatus) << c.args[0];
    EXPECT_EQ(*parse.exitStatus, c.status) << c.args[0];
    EXPECT_NE(parse.message.find(c.says), std::string::npos) << parse.message;
  }
}

}  // namespace
}  // namespace tavrel::service
