// The baseline of the service's REST benchmark: a static file server (cpp-httplib's thread
// pool), serving one folder on a loopback port, doing no work beyond reading the file.
//   static_file_server FOLDER PORT

#include <httplib.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: static_file_server FOLDER PORT\n";
    return 2;
  }
  httplib::Server server;
  // One thread per connection wrk opens, so no connection waits behind another's keep-alive.
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  if (!server.set_mount_point("/", argv[1])) {
    std::cerr << "static_file_server: no folder " << argv[1] << "\n";
    return 1;
  }
  if (!server.listen("127.0.0.1", std::atoi(argv[2]))) {
    std::cerr << "static_file_server: cannot listen on port " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
