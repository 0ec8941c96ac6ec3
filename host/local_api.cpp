/*
 * Provides the header check, path split and JSON reply for local API handlers; a handler must stop
 * when admitDesktopRequest returns false, since the 403 is already written.
 */
#include "host/local_api.h"

namespace tavrel::localapi {

bool admitDesktopRequest(http::Response& response, const http::Request& request) {
  if (request.headers.get("X-Tavrel-Desktop") == "1") return true;
  http::writeTextError(response, 403, "forbidden");
  return false;
}

std::string_view operationOf(const http::Request& request, std::string_view prefix) {
  const std::string_view path = request.path;
  // A path equal to the prefix also gives an empty operation.
  return path.starts_with(prefix) ? path.substr(prefix.size()) : std::string_view();
}

void writeJsonState(http::Response& response, std::string_view json) {
  response.headers().set("Content-Type", "application/json");
  response.writeHeader(200);
  response.write(std::string(json) + "\n");
}

}  // namespace tavrel::localapi
