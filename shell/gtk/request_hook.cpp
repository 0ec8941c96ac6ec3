/*
 * Turns the requests WebKit hands over for a registered scheme into http::Request objects and
 * sends the answers back. `serve` starts on the UI thread, where it refuses malformed addresses
 * and WebSocket upgrades and answers runtime paths; the remaining requests go to a worker that
 * reads the body and runs the handler. The worker posts its response back to the UI thread, where
 * `finish` passes it to WebKit. A request must reach `finish` once, and the references taken for
 * it must be dropped.
 */
#include "shell/gtk/request_hook.h"

#include <libsoup/soup.h>

#include <exception>
#include <memory>

#include "base/log.h"
#include "shell/gtk/runtime.h"
#include "shell/gtk/ui_thread.h"

namespace tavrel::shell::gtk {
namespace {

// Looks for `token` in a comma-separated header value, ignoring ASCII case and blanks around
// items: "h2c, websocket" yields "h2c", then "websocket".
bool containsToken(std::string_view list, std::string_view token) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view item = list.substr(start, end - start);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    // At most `token.size()` characters are compared, so the length check is what turns away
    // "websockets", whose first nine match.
    if (g_ascii_strncasecmp(item.data(), token.data(), token.size()) == 0 &&
        item.size() == token.size())
      return true;
    // When the last item ends at `list.size()`, this steps one past it and ends the loop.
    start = end + 1;
  }
  return false;
}

http::Headers readHeaders(WebKitURISchemeRequest* request) {
  http::Headers headers;
  SoupMessageHeaders* soupHeaders = webkit_uri_scheme_request_get_http_headers(request);
  if (!soupHeaders) return headers;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soupHeaders);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) headers.add(name, value);
  return headers;
}

// Reads the whole request body; an empty string when there is none.
std::string readBody(GInputStream* stream) {
  std::string body;
  if (!stream) return body;
  char buffer[64 * 1024];
  for (;;) {
    GError* error = nullptr;
    const gssize count = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, &error);
    if (count < 0) {
      std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error("reading the request body: " + message);
    }
    if (count == 0) break;
    body.append(buffer, static_cast<std::size_t>(count));
  }
  return body;
}

void answerText(http::Response& response, int status, std::string_view text) {
  response.headers().set("Content-Type", "text/plain; charset=utf-8");
  response.writeHeader(status);
  response.write(text);
}

// Hands the answer to WebKit; the body is read from `response` without a copy.
void finish(WebKitURISchemeRequest* request, std::unique_ptr<http::Response> response) {
  const std::string_view body = response->body();
  GInputStream* stream = nullptr;
  // A static body outlives the response, so the stream may point straight at it. Any other body
  // lives inside `response`, which the bytes then own and delete when their last reference goes.
  if (response->bodyIsStatic()) {
    stream =
        g_memory_input_stream_new_from_data(body.data(), static_cast<gssize>(body.size()), nullptr);
  } else {
    GBytes* bytes = g_bytes_new_with_free_func(
        body.data(), body.size(), [](gpointer kept) { delete static_cast<http::Response*>(kept); },
        response.get());
    stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
  }
  WebKitURISchemeResponse* answer =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response->status()), nullptr);
  const std::string contentType = response->headers().get("Content-Type");
  if (!contentType.empty())
    webkit_uri_scheme_response_set_content_type(answer, contentType.c_str());
  // fetch() reads Content-Type only from the header list, so it goes there as well.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response->headers().fields())
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(answer, headers);
  // Comes after the last use of `response`, which is null from here on; without the release, both
  // the bytes and the unique_ptr would delete the object.
  if (!response->bodyIsStatic()) response.release();  // now owned by the bytes
  webkit_uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(stream);
}

}  // namespace

std::optional<http::Request> requestTarget(std::string_view uri) {
  // The ENCODED flag leaves escapes in place, so the path is decoded exactly once below and the
  // query keeps its own: "/a%20b?q=a%20b" gives path "/a b" and query "q=a%20b".
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed) return std::nullopt;
  std::optional<http::Request> request;
  const char* path = g_uri_get_path(parsed);
  char* decoded = g_uri_unescape_string(path && *path ? path : "/", nullptr);
  if (decoded) {
    request.emplace();
    request->path = decoded;
    if (!request->path.starts_with('/')) request->path.insert(0, "/");
    if (const char* query = g_uri_get_query(parsed)) request->rawQuery = query;
    g_free(decoded);
  }
  g_uri_unref(parsed);
  return request;
}

bool isWebSocketUpgrade(const http::Headers& headers) {
  for (const auto& [name, value] : headers.fields()) {
    if (g_ascii_strcasecmp(name.c_str(), "Upgrade") == 0 && containsToken(value, "websocket"))
      return true;
  }
  return false;
}

RequestHook::RequestHook(http::Handler handler, TaskPool& workers, WindowLookup lookup)
    : handler_(std::move(handler)), workers_(workers), lookup_(std::move(lookup)) {}

// WebKit keeps the raw `this` pointer as callback data, so the hook must stay alive and in place
// for as long as `context` can deliver requests.
void RequestHook::registerOn(WebKitWebContext* context, const std::string& scheme) {
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest, this, nullptr);
}

void RequestHook::onRequest(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<RequestHook*>(self)->serve(request);
}

void RequestHook::serve(WebKitURISchemeRequest* request) {
  auto response = std::make_unique<http::Response>();
  auto target = requestTarget(webkit_uri_scheme_request_get_uri(request));
  if (!target) {
    answerText(*response, 400, "malformed request address\n");
    finish(request, std::move(response));
    return;
  }
  http::Request incoming = std::move(*target);
  if (const char* method = webkit_uri_scheme_request_get_http_method(request))
    incoming.method = method;
  incoming.headers = readHeaders(request);
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);

  // Tested before the path, so an upgrade is refused on runtime paths too and never reaches the
  // handler.
  if (isWebSocketUpgrade(incoming.headers)) {
    answerText(*response, 400, "WebSocket upgrades are not supported on this origin\n");
  } else if (isRuntimePath(incoming.path)) {
    try {
      incoming.body = readBody(body);
      serveRuntime(*response, incoming, lookup_(webkit_uri_scheme_request_get_web_view(request)));
    } catch (const std::exception& error) {
      answerText(*response, 500, std::string(error.what()) + "\n");
    }
  } else {
    // The handler may wait on the UI thread (window operations), so it never runs here.
    g_object_ref(request);
    // The task takes over the extra reference on `request` and the one on `body`, since both are
    // used after `serve` has returned; hence the early return below, which skips the unref and
    // `finish` at the end.
    workers_.post([this, request, body, incoming = std::move(incoming)]() mutable {
      auto answer = std::make_unique<http::Response>();
      try {
        incoming.body = readBody(body);
        handler_(*answer, incoming);
      } catch (const std::exception& error) {
        logLine("shell: request " + incoming.method + " " + incoming.path +
                " failed: " + error.what());
        // A fresh response drops whatever headers or body the handler wrote before it threw; the
        // cause goes to the log and the page gets a fixed text.
        answer = std::make_unique<http::Response>();
        answerText(*answer, 500, "internal error\n");
      }
      if (body) g_object_unref(body);
      // A shared_ptr keeps the closure copyable, which a captured unique_ptr would not; `finish`
      // takes a unique_ptr, so the response is moved into a new one.
      postToUi([request, answer = std::shared_ptr<http::Response>(std::move(answer))] {
        finish(request, std::make_unique<http::Response>(std::move(*answer)));
        g_object_unref(request);
      });
    });
    return;
  }
  if (body) g_object_unref(body);
  finish(request, std::move(response));
}

}  // namespace tavrel::shell::gtk
