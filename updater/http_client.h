#pragma once
// The updater's HTTP client over libcurl: one GET at a time per call, a time limit per request
// body included, a bounded number of redirects, and credentials kept off other hosts and off
// plain "http" (libcurl drops a custom "Authorization" header when the host, port or scheme
// changes on a redirect).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::updater {

/// Limits and trust settings of the client.
struct HttpOptions {
  /// Each request, body included, must complete within this time.
  std::chrono::milliseconds requestLimit{30000};
  /// Redirects followed before giving up.
  int maxRedirects = 10;
  /// A PEM file of extra trusted roots; empty means the system's CAs only.
  std::string caFileForTesting;
};

/// What is known of the answer when its body starts to arrive.
struct ResponseHead {
  long status = 0;           ///< the final status code
  std::int64_t length = -1;  ///< Content-Length, -1 when unknown
};

/// Receives the body in pieces; returns false to stop reading (not an error).
using BodySink = std::function<bool(std::string_view piece, const ResponseHead& head)>;

/// A steady-clock point after which a call fails with the deadline error.
using Deadline = std::chrono::steady_clock::time_point;

/// GET requests with the rules above.
class HttpClient {
 public:
  /// A client with `options`.
  explicit HttpClient(HttpOptions options = {}) : options_(std::move(options)) {}
  /// Fetches `url` with the header lines `headers` ("Name: value"), handing the body of a 2xx
  /// answer to `sink`. Returns the final status; throws UpdateError when the request could not
  /// be completed (the message is the transport's reason, or the deadline error).
  long get(const std::string& url, const std::vector<std::string>& headers, const BodySink& sink,
           Deadline deadline) const;

 private:
  HttpOptions options_;
};

}  // namespace tavrel::updater
