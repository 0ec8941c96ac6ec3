#include "service/api/router.h"

#include "base/log.h"
#include "base/text.h"
#include "service/api/download_name.h"

namespace tavrel::service {

namespace {

constexpr const char* allowedMethods = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
constexpr const char* allowedHeaders =
    "Authorization, Content-Type, X-App-Type, X-App-Version, X-App-Platform, X-Device-Id";

bool isLoopbackHttpOrigin(const std::string& origin) {
  for (const std::string host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (origin == host) return true;
    if (origin.starts_with(host + ":")) {
      const std::string port = origin.substr(host.size() + 1);
      return !port.empty() && port.size() <= 5 &&
             port.find_first_not_of("0123456789") == std::string::npos;
    }
  }
  return false;
}

bool matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
             std::map<std::string, std::string>& params) {
  if (pattern.size() != path.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::string& part = pattern[i];
    if (part.size() > 2 && part.front() == '{' && part.back() == '}') {
      if (path[i].empty()) return false;
      params[part.substr(1, part.size() - 2)] = path[i];
    } else if (part != path[i]) {
      return false;
    }
  }
  return true;
}

// Never sniffed, so an uploaded HTML or SVG file never runs as a page of this origin: a download
// is an attachment, sandboxed for a browser that opens it anyway; bytes shown inline (checked
// pictures) may load nothing.
void writeFile(http::Response& response, int status, const FileReply& file) {
  response.headers().set("Content-Type", file.contentType);
  response.headers().set("X-Content-Type-Options", "nosniff");
  if (file.attachmentName) {
    response.headers().set("Content-Disposition", attachmentDisposition(*file.attachmentName));
    response.headers().set("Content-Security-Policy", "sandbox");
    response.headers().set("Access-Control-Expose-Headers", "Content-Disposition");
  } else {
    response.headers().set("Content-Security-Policy", "default-src 'none'");
  }
  response.writeHeader(status);
  response.write(file.bytes);
}

void writeReply(http::Response& response, const Reply& reply) {
  response.headers().set("Cache-Control", "no-store");
  if (reply.file) {
    writeFile(response, reply.status, *reply.file);
    return;
  }
  if (reply.body.is_null()) {
    response.writeHeader(reply.status);
    return;
  }
  response.headers().set("Content-Type", "application/json");
  response.writeHeader(reply.status);
  response.write(reply.body.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace

bool CorsPolicy::allows(const std::string& origin) const {
  for (const auto& allowed : origins) {
    if (origin == allowed) return true;
  }
  return allowLoopback && isLoopbackHttpOrigin(origin);
}

std::vector<std::string> pathSegments(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = path.starts_with('/') ? 1 : 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

ApiRouter::ApiRouter(Authenticator authenticator, CorsPolicy policy, HostPolicy hostPolicy)
    : authenticate(std::move(authenticator)),
      cors(std::move(policy)),
      hosts(std::move(hostPolicy)) {}

void ApiRouter::add(std::string method, std::string pattern, Access access, Route route) {
  entries.push_back({std::move(method), pattern, pathSegments(pattern), access, std::move(route)});
}

Reply ApiRouter::dispatch(const http::Request& request, const std::string& peer) const {
  const auto path = pathSegments(request.path);
  bool pathKnown = false;
  for (const Entry& entry : entries) {
    Call call{request, peer, {}, {}, std::nullopt};
    if (!matches(entry.segments, path, call.params)) continue;
    pathKnown = true;
    if (entry.method != request.method) continue;
    auto query = parseQuery(request.rawQuery);
    if (!query) {
      throw ApiError(422, json::array({{{"loc", json::array({"query"})},
                                        {"msg", "query names and values must be UTF-8 text"},
                                        {"type", "value_error"}}}));
    }
    call.query = std::move(*query);
    const std::string authorization = request.headers.get("Authorization");
    if (text::asciiLower(authorization.substr(0, 7)) == "bearer ") {
      call.account = authenticate(authorization.substr(7));
    }
    if (entry.access != Access::open && !call.account) {
      throw ApiError(401, "not_authenticated");
    }
    if (entry.access == Access::admin && !call.account->isAdmin) {
      throw ApiError(403, "admin_required");
    }
    try {
      return entry.route(call);
    } catch (const ApiError&) {
      throw;
    } catch (const json::type_error& error) {
      // A route read a field without checking its type first; the caller sent the wrong one.
      logLine("service: " + entry.method + " " + entry.pattern +
              " read a wrong type: " + error.what());
      throw ApiError(422, json::array({{{"loc", json::array({"body"})},
                                        {"msg", "a field has the wrong type"},
                                        {"type", "type_error"}}}));
    } catch (const std::exception& error) {
      // The pattern, not the path: paths may carry share tokens.
      logLine("service: " + entry.method + " " + entry.pattern + " failed: " + error.what());
      throw ApiError(500, "internal_error");
    }
  }
  throw ApiError(pathKnown ? 405 : 404, pathKnown ? "Method Not Allowed" : "Not Found");
}

void ApiRouter::serve(http::Response& response, const http::Request& request,
                      const std::string& peer) const {
  if (!hosts.allows(request.headers.get("Host"))) {
    writeReply(response, {421, {{"detail", "the Host header does not name this service"}}});
    return;
  }
  const std::string origin = request.headers.get("Origin");
  const bool crossOriginAllowed = !origin.empty() && cors.allows(origin);
  if (crossOriginAllowed) {
    response.headers().set("Access-Control-Allow-Origin", origin);
    response.headers().set("Access-Control-Allow-Credentials", "true");
    response.headers().set("Vary", "Origin");
  }
  if (request.method == "OPTIONS" && request.headers.has("Access-Control-Request-Method")) {
    if (crossOriginAllowed) {
      response.headers().set("Access-Control-Allow-Methods", allowedMethods);
      response.headers().set("Access-Control-Allow-Headers", allowedHeaders);
      response.headers().set("Access-Control-Max-Age", "600");
    }
    response.writeHeader(crossOriginAllowed ? 204 : 403);
    return;
  }
  Reply reply;
  try {
    reply = dispatch(request, peer);
  } catch (const ApiError& error) {
    for (const auto& [name, value] : error.headers) response.headers().set(name, value);
    reply = {error.status(), json{{"detail", error.detail()}}};
  }
  writeReply(response, reply);
}

}  // namespace tavrel::service
