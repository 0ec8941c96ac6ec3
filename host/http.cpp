/*
 * Stores header fields in order, matching names in any letter case, and collects a response body
 * as either a borrowed view or an owned string. The first status given stays, so a write after
 * writeHeader(404) does not turn it into 200.
 */
#include "host/http.h"

#include <algorithm>
#include <cctype>

namespace tavrel::http {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string Headers::get(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (sameName(key, name)) return value;
  }
  return {};
}

bool Headers::has(std::string_view name) const {
  return std::any_of(fields_.begin(), fields_.end(),
                     [&](const auto& field) { return sameName(field.first, name); });
}

void Headers::set(std::string_view name, std::string_view value) {
  // Drops all fields of that name, so exactly one remains after the add.
  remove(name);
  add(name, value);
}

void Headers::add(std::string_view name, std::string_view value) {
  fields_.emplace_back(std::string(name), std::string(value));
}

void Headers::remove(std::string_view name) {
  std::erase_if(fields_, [&](const auto& field) { return sameName(field.first, name); });
}

void Response::writeHeader(int status) {
  if (status_ == 0) status_ = status;
}

void Response::write(std::string_view bytes) {
  writeHeader(200);
  // Borrowed bytes are copied first, so appended bytes follow them.
  if (static_.data()) {
    owned_.assign(static_);
    static_ = {};
  }
  owned_.append(bytes);
}

void Response::writeStatic(std::string_view bytes) {
  writeHeader(200);
  if (owned_.empty() && !static_.data()) {
    // A null data pointer means no borrowed body, so empty input is given a non-null one.
    static_ = bytes.data() ? bytes : std::string_view("", 0);
    return;
  }
  write(bytes);
}

}  // namespace tavrel::http
