// A tiny application for the single-instance tests: `instance_probe ID [ARGS...]` creates the
// application with single instance ID, prints "ready" and then one "second-launch" line per
// later launch, and runs until it is terminated.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "shell/shell.h"

namespace {
std::thread::id mainThread;
}

int main(int argc, char** argv) {
  mainThread = std::this_thread::get_id();
  if (argc < 2) {
    std::fprintf(stderr, "usage: instance_probe ID [ARGS...]\n");
    return 2;
  }
  const std::string id = argv[1];
  tavrel::shell::AppSettings settings;
  settings.name = "instance-probe";
  settings.terminateAfterLastWindowClosed = false;
  settings.requestHandler = [](tavrel::http::Response& response, const tavrel::http::Request&) {
    response.writeHeader(404);
  };
  settings.singleInstance = tavrel::shell::SingleInstance{
      .id = id,
      .onSecondLaunch =
          [](const tavrel::shell::SecondLaunch& launch) {
            std::string line = "second-launch cwd=" + launch.workingDirectory + " args=";
            for (std::size_t i = 0; i < launch.args.size(); ++i)
              line += (i ? "|" : "") + launch.args[i];
            line += std::this_thread::get_id() == mainThread ? " on-ui" : " off-ui";
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
          },
  };
  auto app = tavrel::shell::createApplication(settings, argc, argv);
  std::printf("ready %d\n", static_cast<int>(getpid()));
  std::fflush(stdout);
  auto error = app->run();
  return error ? 1 : 0;
}
