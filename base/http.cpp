#include "base/http.h"

#include <algorithm>

#include "base/text.h"

namespace tavrel::http {
std::string Headers::get(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (text::equalsIgnoringCase(key, name)) return value;
  }
  return {};
}

bool Headers::has(std::string_view name) const {
  return std::any_of(fields_.begin(), fields_.end(), [&](const auto& field) {
    return text::equalsIgnoringCase(field.first, name);
  });
}

void Headers::set(std::string_view name, std::string_view value) {
  remove(name);
  add(name, value);
}

void Headers::add(std::string_view name, std::string_view value) {
  fields_.emplace_back(std::string(name), std::string(value));
}

void Headers::remove(std::string_view name) {
  std::erase_if(fields_,
                [&](const auto& field) { return text::equalsIgnoringCase(field.first, name); });
}

void Response::writeHeader(int status) {
  if (status_ == 0) status_ = status;
}

void Response::write(std::string_view bytes) {
  writeHeader(200);
  if (static_.data()) {
    owned_.assign(static_);
    static_ = {};
  }
  owned_.append(bytes);
}

void Response::writeStatic(std::string_view bytes) {
  writeHeader(200);
  if (owned_.empty() && !static_.data()) {
    static_ = bytes.data() ? bytes : std::string_view("", 0);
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
