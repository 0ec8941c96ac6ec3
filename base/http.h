#pragma once
// The one shape every request handler has: it reads a Request and answers through a Response.
// The shell's request hook and the loopback harness both translate their own requests into
// these types, so every handler is testable without a window or a socket.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrel::http {

/// Header fields in arrival order; names compare without regard to case.
class Headers {
 public:
  /// The first value of `name`, or empty when absent.
  std::string get(std::string_view name) const;
  /// True when a field named `name` exists.
  bool has(std::string_view name) const;
  /// Replaces every field named `name` by one field with `value`.
  void set(std::string_view name, std::string_view value);
  /// Appends a field, keeping any earlier ones of the same name.
  void add(std::string_view name, std::string_view value);
  /// Removes every field named `name`.
  void remove(std::string_view name);
  /// All fields in order.
  const std::vector<std::pair<std::string, std::string>>& fields() const { return entries; }

 private:
  std::vector<std::pair<std::string, std::string>> entries;
};

/// One request to the application's own origin.
struct Request {
  /// "GET", "POST", "HEAD", ...
  std::string method = "GET";
  /// The percent-decoded URL path, always beginning with "/".
  std::string path = "/";
  /// The raw query string without the "?", passed on unchanged.
  std::string rawQuery;
  /// Request header fields.
  Headers headers;
  /// The request body, possibly empty.
  std::string body;
};

/// The answer being built by a handler. The status is fixed by the first writeHeader or write.
class Response {
 public:
  /// Header fields to send; changes after the status is fixed are ignored by transports.
  Headers& headers() { return outgoing; }
  const Headers& headers() const { return outgoing; }
  /// Fixes the status code; later calls are ignored.
  void writeHeader(int status);
  /// Appends bytes to the body (fixes status 200 if none was set).
  void write(std::string_view bytes);
  /// Sets the body to bytes that live as long as the process (embedded files), without a copy.
  /// Only valid while nothing else was written.
  void writeStatic(std::string_view bytes);
  /// The status code (200 when none was written).
  int status() const { return fixedStatus == 0 ? 200 : fixedStatus; }
  /// True once a status has been fixed.
  bool statusWritten() const { return fixedStatus != 0; }
  /// The body written so far.
  std::string_view body() const {
    return staticBody.data() ? staticBody : std::string_view(ownedBody);
  }
  /// True when the body refers to process-lifetime bytes (transports may skip copying it).
  bool bodyIsStatic() const { return staticBody.data() != nullptr; }

 private:
  int fixedStatus = 0;
  Headers outgoing;
  std::string ownedBody;
  std::string_view staticBody;
};

/// Serves one request. Handlers may run on several threads at once.
using Handler = std::function<void(Response&, const Request&)>;

/// Answers `status` with a one-line plain-text `message` (a newline is added), marked nosniff.
void writeTextError(Response& response, int status, std::string_view message);

}  // namespace tavrel::http
