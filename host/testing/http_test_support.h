#pragma once
// Helpers for handler tests: build a request, run a handler, read the answer.

#include <initializer_list>
#include <string>
#include <utility>

#include "base/http.h"

namespace tavrel::testing {

/// A request with `method`, `path`, an optional raw query and header fields.
inline http::Request makeRequest(
    std::string method, std::string path, std::string rawQuery = {},
    std::initializer_list<std::pair<const char*, const char*>> headers = {}) {
  http::Request request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.rawQuery = std::move(rawQuery);
  for (const auto& [name, value] : headers) request.headers.add(name, value);
  return request;
}

/// Runs `handler` on `request` and returns the response.
inline http::Response run(const http::Handler& handler, const http::Request& request) {
  http::Response response;
  handler(response, request);
  return response;
}

/// Runs `handler` on a GET of `path`.
inline http::Response get(const http::Handler& handler, std::string path) {
  return run(handler, makeRequest("GET", std::move(path)));
}

}  // namespace tavrel::testing
