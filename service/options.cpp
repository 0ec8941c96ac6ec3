#include "service/options.h"

namespace tavrel::service {

namespace {

constexpr const char* usage =
    "usage: tavrel-service [--data DIR] [--api HOST:PORT] [--stream HOST:PORT]\n"
    "                      [--seed-user EMAIL:PASSWORD] [--allow-remote]\n"
    "                      [--reconnect-grace SECONDS] [--allow-transcript-seeding]\n"
    "                      [--transcript-inactivity SECONDS]\n"
    "  --data DIR            data folder (default $XDG_DATA_HOME/tavrel-service)\n"
    "  --api HOST:PORT       REST origin (default 127.0.0.1:8001; port 0 picks one)\n"
    "  --stream HOST:PORT    speech socket origin (default 127.0.0.1:8002)\n"
    "  --seed-user E:P       create or update this administrator account at start\n"
    "  --allow-remote        allow listening on addresses other than loopback\n"
    "  --reconnect-grace S   how long a live meeting waits for its owner to reconnect\n"
    "                        (default 60 seconds)\n"
    "  --allow-transcript-seeding  for tests: accept transcript segments over REST\n"
    "  --transcript-inactivity S   for tests: end a recording meeting after S seconds\n"
    "                        without new transcript (default 900 seconds)\n";

std::filesystem::path defaultDataFolder(
    const std::function<const char*(const char*)>& environment) {
  if (const char* data = environment("XDG_DATA_HOME"); data && *data == '/') {
    return std::filesystem::path(data) / "tavrel-service";
  }
  const char* home = environment("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local/share/tavrel-service";
}

OptionsParse failure(const std::string& message) {
  return {{}, 2, "tavrel-service: " + message + "\n" + usage};
}

}  // namespace

OptionsParse parseOptions(const std::vector<std::string>& args,
                          const std::function<const char*(const char*)>& environment) {
  OptionsParse parse;
  ServiceOptions& options = parse.options;
  options.dataFolder = defaultDataFolder(environment);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (name == "--help" || name == "-h") return {{}, 0, usage};
    if (name == "--allow-remote") {
      if (value) return failure("--allow-remote takes no value");
      options.allowRemote = true;
      continue;
    }
    if (name == "--allow-transcript-seeding") {
      if (value) return failure("--allow-transcript-seeding takes no value");
      options.allowTranscriptSeeding = true;
      continue;
    }
    if (name != "--data" && name != "--api" && name != "--stream" && name != "--seed-user" &&
        name != "--reconnect-grace" && name != "--transcript-inactivity") {
      return failure("unknown argument " + name);
    }
    if (!value) {
      if (i + 1 >= args.size()) return failure(name + " needs a value");
      value = args[++i];
    }
    if (value->empty()) return failure(name + " needs a value");
    if (name == "--data") {
      options.dataFolder = *value;
    } else if (name == "--api") {
      options.apiAddress = *value;
    } else if (name == "--stream") {
      options.streamAddress = *value;
    } else if (name == "--reconnect-grace" || name == "--transcript-inactivity") {
      if (value->size() > 6 || value->find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(*value) == 0) {
        return failure(name + " takes a whole number of seconds from 1 to 999999");
      }
      (name == "--reconnect-grace" ? options.reconnectGraceSeconds
                                   : options.transcriptInactivitySeconds) = std::stoi(*value);
    } else {
      const std::size_t colon = value->find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == value->size()) {
        return failure("--seed-user takes EMAIL:PASSWORD");
      }
      options.seedUser = SeedUser{value->substr(0, colon), value->substr(colon + 1)};
    }
  }
  return parse;
}

}  // namespace tavrel::service
