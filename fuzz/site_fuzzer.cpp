// Fuzzes the site handler and the static file server with one request each.
//
// Input: the method, the path and the raw query on the first three lines, then one header field
// per line ("Range: bytes=0-3", "If-Range: x", ...).
//
// Checks: only the statuses the file server knows; a body that is a whole file, a listing, the
// asked byte range or a multipart body of ranges of one file, with a matching length; HEAD
// without a body; ranges only when asked and never under If-Range; redirects that are relative,
// keep the query, cannot read as a URL scheme and (on the file server) do not go round.

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "host/file_server.h"
#include "host/site.h"
#include "host/url_path.h"

namespace {

using tavrel::FileTree;
using tavrel::fuzz::check;
namespace http = tavrel::http;

// The served files; every body must be one of them, or a part of one.
const std::map<std::string, std::string>& fixtureFiles() {
  static const std::map<std::string, std::string> files{
      {"index.html", "<html><body>home</body></html>"},
      {"404.html", "<h1>not here</h1>"},
      {"dashboard.html", "<p>dashboard</p>"},
      {"dashboard.txt", "dashboard payload"},
      {"auth/login.html", "<p>login</p>"},
      {"_next/static/chunks/app.js", "console.log('a fairly long script body, 0123456789');"},
      {"_next/static/media/font.woff2", std::string("wOF2\0\1\0\0\x80\xff", 10)},
      {".well-known/assetlinks.json", "[]"},
      {"docs/index.html", "<p>docs</p>"},
      {"icons/pen.png", "\x89PNG\r\n\x1a\n"},
      {"icons/a&b<c>.svg", "<svg/>"},
      {"icons/sub/x.txt", "x"},
      {"v1.2/notes.html", "<p>notes</p>"},
      {"a:b/c.txt", "colon folder"},
      {"x:y.z/file.txt", "colon folder with a dot"},
      {"empty.txt", ""},
      {"page", "<html>sniffed</html>"},
  };
  return files;
}

struct Handlers {
  FileTree tree = FileTree::fromFiles(fixtureFiles());
  http::Handler site = tavrel::frontendHandler(tree);
  http::Handler files = tavrel::fileServerHandler(tree);
};

const Handlers& handlers() {
  static const Handlers h;
  return h;
}

bool isWholeFile(std::string_view body) {
  for (const auto& [name, content] : fixtureFiles()) {
    if (content == body) return true;
  }
  return false;
}

// True when `part` is bytes first..last of some file of `size` bytes.
bool isRangeOfAFile(std::string_view part, std::uint64_t first, std::uint64_t last,
                    std::uint64_t size) {
  if (last < first || last >= size || part.size() != last - first + 1) return false;
  for (const auto& [name, content] : fixtureFiles()) {
    if (content.size() == size && std::string_view(content).substr(first, part.size()) == part) {
      return true;
    }
  }
  return false;
}

struct ContentRange {
  std::uint64_t first = 0, last = 0, size = 0;
};

ContentRange readContentRange(const std::string& text) {
  ContentRange r;
  int consumed = 0;
  const int fields = std::sscanf(text.c_str(), "bytes %" SCNu64 "-%" SCNu64 "/%" SCNu64 "%n",
                                 &r.first, &r.last, &r.size, &consumed);
  check(fields == 3 && static_cast<std::size_t>(consumed) == text.size(),
        "Content-Range reads \"bytes FIRST-LAST/SIZE\"");
  return r;
}

void checkMultipart(std::string_view body, std::string_view type) {
  constexpr std::string_view prefix = "multipart/byteranges; boundary=";
  check(type.starts_with(prefix), "several ranges answer multipart/byteranges");
  const std::string delimiter = "--" + std::string(type.substr(prefix.size()));
  const std::string end = "\r\n" + delimiter + "--\r\n";
  check(body.starts_with(delimiter) && body.ends_with(end), "multipart body is delimited");
  body.remove_suffix(end.size());
  int parts = 0;
  std::uint64_t total = 0, fileSize = 0;
  while (!body.empty()) {
    check(body.starts_with(delimiter + "\r\nContent-Range: "), "a part starts with its range");
    body.remove_prefix(delimiter.size() + 17);
    const std::size_t eol = body.find("\r\n");
    check(eol != std::string_view::npos, "a part's range line ends");
    const ContentRange range = readContentRange(std::string(body.substr(0, eol)));
    body.remove_prefix(eol + 2);
    check(body.starts_with("Content-Type: "), "a part carries its type");
    const std::size_t headEnd = body.find("\r\n\r\n");
    check(headEnd != std::string_view::npos, "a part's head ends");
    body.remove_prefix(headEnd + 4);
    const std::size_t next = body.find("\r\n" + delimiter);
    const std::string_view data = body.substr(0, next);
    check(isRangeOfAFile(data, range.first, range.last, range.size),
          "each part is the range its head names");
    check(parts == 0 || range.size == fileSize, "all parts come from one file");
    fileSize = range.size;
    total += data.size();
    ++parts;
    body = next == std::string_view::npos ? std::string_view() : body.substr(next + 2);
  }
  check(parts >= 2, "a multipart answer has several parts");
  check(total <= fileSize, "the parts together ask no more than the file");
}

void checkBody(const http::Response& response, const http::Request& request) {
  const auto& headers = response.headers();
  const std::string type = headers.get("Content-Type");
  const bool head = request.method == "HEAD";
  check(!type.empty(), "a served answer has a Content-Type");
  if (head) {
    check(response.body().empty(), "HEAD has no body");
    return;
  }
  check(headers.get("Content-Length") == std::to_string(response.body().size()) ||
            (response.status() == 200 && !headers.has("Content-Length")),
        "Content-Length matches the body");
  const std::string_view body = response.body();
  if (response.status() == 200) {
    const bool listing = body.starts_with("<pre>\n") && body.ends_with("</pre>\n") &&
                         type == "text/html; charset=utf-8";
    check(listing || isWholeFile(body), "a 200 body is a whole file or a listing");
    return;
  }
  if (headers.has("Content-Range")) {
    const ContentRange range = readContentRange(headers.get("Content-Range"));
    check(isRangeOfAFile(body, range.first, range.last, range.size),
          "a 206 body is the range Content-Range names");
    return;
  }
  checkMultipart(body, type);
}

// The longest chain of redirects the file server may answer ("/index.html/" leads to
// "../index.html", which leads to "./"); a longer one goes round.
constexpr int maxRedirects = 3;

// The path a relative redirect leads to, read the server's way (lexically cleaned).
std::string followedPath(std::string_view requestPath, std::string_view target) {
  std::string base(requestPath.starts_with('/') ? "" : "/");
  base += requestPath.substr(0, requestPath.rfind('/') + 1);
  std::string next = tavrel::cleanPath(base + std::string(target));
  if (target.ends_with('/') && next != "/") next += '/';
  return next;
}

// Checks a redirect and, while `hopsLeft` allows, follows it to the end of its chain.
void checkRedirect(const http::Handler& handler, const http::Response& response,
                   const http::Request& request, int hopsLeft) {
  const std::string location = response.headers().get("Location");
  check(!location.empty(), "a redirect names its Location");
  check(response.body().empty(), "a redirect has no body");
  check(!location.starts_with('/'), "a redirect is relative to the request");
  std::string_view target = location;
  if (!request.rawQuery.empty()) {
    const std::string query = "?" + request.rawQuery;
    check(target.ends_with(query), "a redirect keeps the query");
    target.remove_suffix(query.size());
  }
  const std::string_view firstSegment = target.substr(0, target.find_first_of("/?#"));
  check(firstSegment.find(':') == std::string_view::npos,
        "a redirect's first segment cannot read as a URL scheme");
  if (hopsLeft == 0) return;
  http::Request next = request;
  next.path = followedPath(request.path, target);
  http::Response again;
  handler(again, next);
  if (again.status() != 301) return;
  check(hopsLeft > 1, "redirects end within " + std::to_string(maxRedirects) + " steps");
  checkRedirect(handler, again, next, hopsLeft - 1);
}

void checkAnswer(const http::Handler& handler, const http::Request& request, bool isSite) {
  http::Response response;
  handler(response, request);
  const auto& headers = response.headers();
  const bool rangesAllowed = request.headers.has("Range") && !request.headers.has("If-Range");
  switch (response.status()) {
    case 200:
      checkBody(response, request);
      return;
    case 206:
      check(rangesAllowed, "206 only for a Range request without If-Range");
      checkBody(response, request);
      return;
    case 301:
      // The site asks the file server for folders without their slash, so a folder whose
      // name has a dot redirects to itself there; only the file server's chains are followed.
      checkRedirect(handler, response, request, isSite ? 0 : maxRedirects);
      return;
    case 404:
      if (isSite) {
        check(headers.get("Content-Type") == "text/html; charset=utf-8" &&
                  response.body() == fixtureFiles().at("404.html"),
              "the site's 404 is its own page");
      } else {
        check(headers.get("Content-Type") == "text/plain; charset=utf-8" &&
                  headers.get("X-Content-Type-Options") == "nosniff" &&
                  response.body() == "404 page not found\n",
              "the file server's 404 is plain text");
      }
      return;
    case 416:
      check(rangesAllowed, "416 only for a Range request without If-Range");
      check(headers.get("Content-Range").starts_with("bytes */"), "416 names the file size");
      check(response.body() == "invalid range: failed to overlap\n", "416 says why");
      return;
    default:
      check(false, "status " + std::to_string(response.status()) + " is not a file answer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = tavrel::fuzz::asText(data, size);
  http::Request request;
  request.method = std::string(tavrel::fuzz::takeLine(rest));
  request.path = std::string(tavrel::fuzz::takeLine(rest));
  request.rawQuery = std::string(tavrel::fuzz::takeLine(rest));
  while (!rest.empty()) {
    const std::string_view line = tavrel::fuzz::takeLine(rest);
    const std::size_t colon = line.find(':');
    const std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
    request.headers.add(line.substr(0, colon), value.substr(value.starts_with(' ') ? 1 : 0));
  }
  checkAnswer(handlers().site, request, /*isSite=*/true);
  checkAnswer(handlers().files, request, /*isSite=*/false);
  return 0;
}
