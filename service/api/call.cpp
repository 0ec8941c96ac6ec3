#include "service/api/call.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"
#include "service/api/json_input.h"

namespace tavrel::service {

namespace {

ApiError invalidBody(const std::string& message) {
  return ApiError(
      422,
      json::array({{{"loc", json::array({"body"})}, {"msg", message}, {"type", "value_error"}}}));
}

// "application/json", with any parameters ("; charset=utf-8").
bool isJsonMediaType(std::string_view contentType) {
  return text::asciiLower(text::trimWhitespace(contentType.substr(0, contentType.find(';')))) ==
         "application/json";
}

}  // namespace

ApiError::ApiError(int status, json detail)
    : std::runtime_error(detail.is_string() ? detail.get<std::string>() : detail.dump()),
      code(status),
      details(std::move(detail)) {}

ApiError invalidField(std::string_view field, std::string_view message) {
  return ApiError(422, json::array({{{"loc", json::array({"body", field})},
                                     {"msg", std::string(message)},
                                     {"type", "value_error"}}}));
}

const Account& Call::user() const {
  if (!account) throw ApiError(401, "not_authenticated");
  return *account;
}

std::string Call::queryOr(const std::string& name, std::string fallback) const {
  const auto found = query.find(name);
  return found == query.end() ? std::move(fallback) : found->second;
}

long long Call::queryInt(const std::string& name, long long fallback, long long low,
                         long long high) const {
  const auto found = query.find(name);
  if (found == query.end() || found->second.empty()) return fallback;
  long long value = 0;
  const auto& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw ApiError(422, json::array({{{"loc", json::array({"query", name})},
                                      {"msg", name + " must be a whole number"},
                                      {"type", "type_error"}}}));
  }
  return std::clamp(value, low, high);
}

json Call::body() const {
  if (request.body.empty()) return json::object();
  if (!isJsonMediaType(request.headers.get("Content-Type"))) {
    throw ApiError(415, "the body must be sent as application/json");
  }
  JsonInput parsed = parseJsonInput(request.body);
  if (parsed.fault == JsonInputFault::tooDeep) {
    throw invalidBody("the body's " + parsed.faultText());
  }
  if (parsed.fault || !parsed.value.is_object()) {
    throw invalidBody("the body must be a JSON object");
  }
  return std::move(parsed.value);
}

MultipartForm Call::form() const {
  try {
    return MultipartForm::parse(request.headers.get("Content-Type"), request.body);
  } catch (const std::invalid_argument& error) {
    throw ApiError(422, error.what());
  }
}

std::string requireText(const json& body, std::string_view field) {
  const auto value = optionalText(body, field);
  if (!value || value->empty()) throw invalidField(field, std::string(field) + " is required");
  return *value;
}

std::string requireTextUpTo(const json& body, std::string_view field, std::size_t most) {
  std::string value = requireText(body, field);
  const auto characters = std::count_if(value.begin(), value.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  if (static_cast<std::size_t>(characters) > most) {
    throw invalidField(field,
                       std::string(field) + " has at most " + std::to_string(most) + " characters");
  }
  return value;
}

std::optional<std::string> optionalText(const json& body, std::string_view field) {
  const auto found = body.find(field);
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw invalidField(field, std::string(field) + " must be text");
  return std::string(text::trimWhitespace(found->get<std::string>()));
}

std::optional<std::map<std::string, std::string>> parseQuery(std::string_view rawQuery) {
  std::map<std::string, std::string> query;
  while (!rawQuery.empty()) {
    const std::size_t amp = rawQuery.find('&');
    const std::string_view pair = rawQuery.substr(0, amp);
    rawQuery = amp == std::string_view::npos ? std::string_view() : rawQuery.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    const auto name = text::percentUnescape(pair.substr(0, equals), true);
    const auto value = text::percentUnescape(
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
    if (!name || !value) continue;
    if (!text::isUtf8(*name) || !text::isUtf8(*value)) return std::nullopt;
    query.emplace(*name, *value);
  }
  return query;
}

}  // namespace tavrel::service
