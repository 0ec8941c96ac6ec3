#pragma once
// Serves a handler over cpp-httplib: each HTTP request becomes one http::Request, and the
// handler's answer goes back as it is (status, header fields, body).

#include <httplib.h>

#include "base/http.h"

namespace tavrel::devserve {

/// The handler's view of an HTTP request: percent-decoded path, raw query, fields and body.
http::Request toRequest(const httplib::Request& request);

/// Copies the handler's answer into httplib's response.
void toHttplib(const http::Response& answer, httplib::Response& response);

/// Makes `server` answer every request, whatever its method, with `handler`. A request with
/// neither Content-Length nor chunked encoding has an empty body, and a Range header reaches the
/// handler even when httplib cannot parse it, as in the app.
void serveAll(httplib::Server& server, http::Handler handler);

/// Makes `server` refuse to bind a port that another socket holds (httplib would share it).
void refuseSharedPorts(httplib::Server& server);

}  // namespace tavrel::devserve
