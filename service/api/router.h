#pragma once
// The API origin's dispatch: a table of (method, path pattern, access) → route. It refuses
// requests addressed to another host name, checks the bearer token, answers CORS for the allowed
// origins, and turns replies and ApiErrors into JSON.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/http.h"
#include "service/api/call.h"
#include "service/api/host_policy.h"

namespace tavrel::service {

/// Who may call a route.
enum class Access {
  /// Anyone.
  open,
  /// A signed-in, enabled account.
  signedIn,
  /// A signed-in administrator.
  admin,
};

/// Serves one matched request.
using Route = std::function<Reply(Call&)>;

/// The account a bearer token stands for; none when the token is invalid, expired, or its
/// account may no longer sign in.
using Authenticator = std::function<std::optional<Account>(const std::string& token)>;

/// Which browser origins may call with credentials.
struct CorsPolicy {
  /// Exact origins, such as the app's own "tavrel://app".
  std::vector<std::string> origins;
  /// Whether any http origin on a loopback host (development servers, tests) is allowed.
  bool allowLoopback = true;
  /// True when `origin` may call.
  bool allows(const std::string& origin) const;
};

/// The route table.
class ApiRouter {
 public:
  ApiRouter(Authenticator authenticate, CorsPolicy cors, HostPolicy hosts);
  /// Adds a route. `pattern` is a path whose "{name}" segments match any one segment.
  void add(std::string method, std::string pattern, Access access, Route route);
  /// Answers one request (any thread).
  void serve(http::Response& response, const http::Request& request, const std::string& peer) const;

 private:
  struct Entry {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    Access access;
    Route route;
  };
  Reply dispatch(const http::Request& request, const std::string& peer) const;
  Authenticator authenticate;
  CorsPolicy cors;
  HostPolicy hosts;
  std::vector<Entry> entries;
};

/// Splits a path into its segments ("/a/b/" → "a", "b", "").
std::vector<std::string> pathSegments(const std::string& path);

}  // namespace tavrel::service
