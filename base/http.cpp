/*
 * Keeps header fields in a plain list searched front to back, and builds a response whose body is
 * either a borrowed view or an owned string. Each body write first calls writeHeader(200), which
 * does nothing once a status is fixed, so a handler must set another status before writing.
 */
#include "base/http.h"

#include <algorithm>

#include "base/text.h"

namespace tavrel::http {
std::string Headers::get(std::string_view name) const {
  for (const auto& [key, value] : entries) {
    if (text::equalsIgnoringCase(key, name)) return value;
  }
  return {};
}

bool Headers::has(std::string_view name) const {
  return std::any_of(entries.begin(), entries.end(), [&](const auto& field) {
    return text::equalsIgnoringCase(field.first, name);
  });
}

void Headers::set(std::string_view name, std::string_view value) {
  remove(name);
  add(name, value);
}

void Headers::add(std::string_view name, std::string_view value) {
  entries.emplace_back(std::string(name), std::string(value));
}

void Headers::remove(std::string_view name) {
  std::erase_if(entries,
                [&](const auto& field) { return text::equalsIgnoringCase(field.first, name); });
}

void Response::writeHeader(int status) {
  if (fixedStatus == 0) fixedStatus = status;
}

void Response::write(std::string_view bytes) {
  writeHeader(200);
  // body() prefers the borrowed view, so its bytes are copied in front of the new ones and the
  // view is cleared; otherwise the appended bytes would stay hidden.
  if (staticBody.data()) {
    ownedBody.assign(staticBody);
    staticBody = {};
  }
  ownedBody.append(bytes);
}

void Response::writeStatic(std::string_view bytes) {
  writeHeader(200);
  if (ownedBody.empty() && !staticBody.data()) {
    // A non-null pointer marks a static body, so a null view becomes an empty literal.
    staticBody = bytes.data() ? bytes : std::string_view("", 0);
    return;
  }
  write(bytes);
}

void writeTextError(Response& response, int status, std::string_view message) {
  response.headers().set("Content-Type", "text/plain; charset=utf-8");
  response.headers().set("X-Content-Type-Options", "nosniff");
  response.writeHeader(status);
  response.write(std::string(message) + "\n");
}

}  // namespace tavrel::http
