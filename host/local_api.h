#pragma once
// What the local APIs under "/desktop-api/" share: their path prefixes, the header that every
// request must carry, how the operation is read from the path, and the JSON state reply.

#include <string>
#include <string_view>

#include "base/http.h"

namespace tavrel::localapi {

/// The path prefix of the annotation API.
inline constexpr std::string_view annotationPrefix = "/desktop-api/annotation/";
/// The path prefix of the update API.
inline constexpr std::string_view updatePrefix = "/desktop-api/update/";

/// True when the request carries "X-Tavrel-Desktop" with exactly the value "1"; otherwise
/// answers 403 "forbidden" and returns false.
bool admitDesktopRequest(http::Response& response, const http::Request& request);

/// The rest of the request's path after `prefix`, or empty when the path lacks it.
std::string_view operationOf(const http::Request& request, std::string_view prefix);

/// Answers 200 with one line of JSON (a newline is added) as "application/json".
void writeJsonState(http::Response& response, std::string_view json);

}  // namespace tavrel::localapi
