#pragma once
// What a REST route receives and gives back. Routes return a Reply or throw ApiError; the router
// turns both into the JSON the client reads.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/http.h"
#include "service/api/multipart_form.h"
#include "service/storage/accounts.h"

namespace tavrel::service {

using nlohmann::json;

/// A failure the caller is told of: an HTTP status and the `detail` the client maps to a text.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, json detail);
  /// The HTTP status.
  int status() const { return code; }
  /// The `detail` value of the reply.
  const json& detail() const { return details; }
  /// Extra header fields (for example Retry-After).
  std::map<std::string, std::string> headers;

 private:
  int code;
  json details;
};

/// A failed check of one request field: 422 with a validation item naming the field.
ApiError invalidField(std::string_view field, std::string_view message);

/// One REST request as a route sees it.
struct Call {
  /// The request as it arrived.
  const http::Request& request;
  /// The peer's address.
  std::string peer;
  /// Values of the path's "{name}" segments.
  std::map<std::string, std::string> params;
  /// Query parameters, percent-decoded; the first of repeated names wins.
  std::map<std::string, std::string> query;
  /// The signed-in account, for routes that require one.
  std::optional<Account> account;

  /// The signed-in account; throws 401 when there is none.
  const Account& user() const;
  /// A path parameter (always present for a matched route).
  const std::string& param(const std::string& name) const { return params.at(name); }
  /// A query parameter, or `fallback`.
  std::string queryOr(const std::string& name, std::string fallback = {}) const;
  /// A query parameter as an integer clamped to [low, high], or `fallback` when absent; 422 when
  /// it is not a number.
  long long queryInt(const std::string& name, long long fallback, long long low,
                     long long high) const;
  /// The body as a JSON object; an empty body is an empty object. 415 unless it was sent as
  /// application/json (a page on another site may send text/plain without asking first); 422
  /// for anything but an object, or one nested deeper than maxJsonInputDepth.
  json body() const;
  /// The body as a multipart form; 422 saying what is wrong when it is not one.
  MultipartForm form() const;
};

/// Stored bytes a route sends instead of JSON: a download, or a picture an <img> shows.
struct FileReply {
  std::string bytes;
  /// The stored MIME type, checked on upload.
  std::string contentType;
  /// For a download, the name the user gave (cleaned before it reaches a header); none for bytes
  /// shown inline.
  std::optional<std::string> attachmentName = std::nullopt;
};

/// A route's answer: a status and a JSON body (null: no body), or a file.
struct Reply {
  int status = 200;
  json body = json::object();
  /// When set, sent instead of `body`.
  std::optional<FileReply> file = std::nullopt;
};

/// A required text field of `body`, trimmed; 422 when missing, not text, or empty.
std::string requireText(const json& body, std::string_view field);
/// As requireText, and 422 when it is longer than `most` characters (not bytes: what the user
/// typed is counted).
std::string requireTextUpTo(const json& body, std::string_view field, std::size_t most);
/// An optional text field; nullopt when absent or null, 422 when not text.
std::optional<std::string> optionalText(const json& body, std::string_view field);

/// Splits a raw query string into decoded name/value pairs (first of repeated names wins); none
/// when a decoded name or value is not UTF-8.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view rawQuery);

}  // namespace tavrel::service
