#include "tools/devserve/bridge.h"

#include <strings.h>

namespace tavrel::devserve {

http::Request toRequest(const httplib::Request& request) {
  http::Request converted;
  converted.method = request.method;
  const std::size_t question = request.target.find('?');
  converted.path = httplib::detail::decode_url(request.target.substr(0, question), false);
  if (question != std::string::npos) converted.rawQuery = request.target.substr(question + 1);
  for (const auto& [name, value] : request.headers) {
    // httplib adds the two ends' addresses as fields of its own; they were not sent.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
        name == "LOCAL_PORT") {
      continue;
    }
    converted.headers.add(name, value);
  }
  converted.body = request.body;
  return converted;
}

void toHttplib(const http::Response& answer, httplib::Response& response) {
  response.status = answer.status();
  for (const auto& [name, value] : answer.headers().fields()) {
    // httplib counts the bytes of a body itself; only a HEAD answer (no body) keeps the length.
    if (!answer.body().empty() && strcasecmp(name.c_str(), "Content-Length") == 0) continue;
    response.headers.emplace(name, value);
  }
  response.body.assign(answer.body());
}

void serveAll(httplib::Server& server, http::Handler handler) {
  // Method handlers rather than a pre-routing hook, which would run before the body is read.
  const httplib::Server::Handler serve =
      [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        http::Response answer;
        handler(answer, toRequest(request));
        toHttplib(answer, response);
        // The handler answered any Range itself; httplib would otherwise cut the body again.
        const_cast<httplib::Request&>(request).ranges.clear();
      };
  const std::string everything = ".*";
  server.Get(everything, serve);  // GET and HEAD
  server.Post(everything, serve);
  server.Put(everything, serve);
  server.Patch(everything, serve);
  server.Delete(everything, serve);
  server.Options(everything, serve);
}

}  // namespace tavrel::devserve
