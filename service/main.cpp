// tavrel-service: the local backend of the desktop client.

#include <cstdlib>
#include <iostream>
#include <thread>

#include "service/options.h"
#include "service/service.h"

int main(int argc, char** argv) {
  using namespace tavrel::service;
  const OptionsParse parse =
      parseOptions({argv + 1, argv + argc}, [](const char* name) { return std::getenv(name); });
  if (parse.exitStatus) {
    (*parse.exitStatus == 0 ? std::cout : std::cerr) << parse.message;
    return *parse.exitStatus;
  }
  try {
    Service service(parse.options);
    std::cout << "api listening on " << service.apiOrigin() << "\n"
              << "stream listening on " << service.streamOrigin() << "\n";
    if (const auto demo = service.demoAccount()) {
      std::cout << "demo account: " << demo->email << " password " << demo->password << "\n";
    }
    std::cout << std::flush;
    service.run(std::max(2u, std::thread::hardware_concurrency()));
  } catch (const std::exception& error) {
    std::cerr << "tavrel-service: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
