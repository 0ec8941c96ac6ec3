#include "tools/devserve/bridge.h"

#include <strings.h>
#include <sys/socket.h>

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

namespace {

// True when the request says how long its body is; without either field it has none.
bool hasBodyFraming(const httplib::Request& request) {
  return request.has_header("Content-Length") ||
         strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
}

// httplib's own refusal of a Range header it cannot parse: an empty 416 made before routing. The
// file server's 416 always names the size in Content-Range.
bool isUnparsedRangeRefusal(const httplib::Response& response) {
  return response.status == 416 && !response.has_header("Content-Range");
}

}  // namespace

void serveAll(httplib::Server& server, http::Handler handler) {
  const httplib::Server::Handler serve =
      [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        http::Response answer;
        handler(answer, toRequest(request));
        toHttplib(answer, response);
        // The handler answered any Range itself; httplib would otherwise cut the body again.
        const_cast<httplib::Request&>(request).ranges.clear();
      };
  // httplib would wait for the connection to end to read a body without framing, then answer
  // 400; the pre-routing hook runs before any body is read.
  server.set_pre_routing_handler(
      [serve](const httplib::Request& request, httplib::Response& response) {
        if (hasBodyFraming(request)) return httplib::Server::HandlerResponse::Unhandled;
        serve(request, response);
        return httplib::Server::HandlerResponse::Handled;
      });
  const httplib::Server::HandlerWithResponse answerUnparsedRange =
      [serve](const httplib::Request& request, httplib::Response& response) {
        if (!isUnparsedRangeRefusal(response)) return httplib::Server::HandlerResponse::Unhandled;
        response = httplib::Response();
        serve(request, response);
        return httplib::Server::HandlerResponse::Handled;
      };
  server.set_error_handler(answerUnparsedRange);
  // Requests with a body reach the method handlers, which run after it is read.
  const std::string everything = ".*";
  server.Get(everything, serve);  // GET and HEAD
  server.Post(everything, serve);
  server.Put(everything, serve);
  server.Patch(everything, serve);
  server.Delete(everything, serve);
  server.Options(everything, serve);
}

void refuseSharedPorts(httplib::Server& server) {
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

}  // namespace tavrel::devserve
