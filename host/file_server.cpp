/*
 * Answers requests from a file tree by turning the URL path into a tree name and then choosing a
 * redirect, a file, an error or a folder listing. Redirects settle on one URL form for each file
 * and folder, which lets relative links resolve properly. File bodies go through one routine that
 * handles types, ranges and HEAD. Headers are set before the status is written, and the body comes
 * last.
 */
#include "host/file_server.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "base/text.h"
#include "host/byte_ranges.h"
#include "host/content_type.h"
#include "host/url_path.h"

namespace tavrel {
namespace {

constexpr std::string_view indexName = "index.html";

bool isHead(const http::Request& request) {
  return request.method == "HEAD";
}

// A redirect relative to the request's own path, keeping its query.
void redirectRelative(http::Response& response, const http::Request& request, std::string target) {
  if (!request.rawQuery.empty()) target += "?" + request.rawQuery;
  response.headers().set("Location", target);
  response.writeHeader(301);
}

// The end is inclusive, hence the minus one: start 7 and length 3 of 10 bytes give "bytes 7-9/10".
// The length must be at least 1.
std::string contentRange(const ByteRange& range, std::uint64_t size) {
  return "bytes " + std::to_string(range.start) + "-" +
         std::to_string(range.start + range.length - 1) + "/" + std::to_string(size);
}

std::string randomBoundary() {
  // One generator per thread, because a server may answer on many threads and the generator's
  // state changes with each call.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // Two 64-bit numbers at 16 hex digits each, plus the terminating zero.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                static_cast<unsigned long long>(generator()));
  return text;
}

std::string multipartBody(std::string_view content, std::string_view type,
                          const std::vector<ByteRange>& ranges, std::string_view boundary) {
  std::string body;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // The line break before a delimiter belongs to the delimiter, not to the preceding part's
    // bytes, so the first one goes without it.
    body += i == 0 ? "--" : "\r\n--";
    body += boundary;
    body += "\r\nContent-Range: " + contentRange(ranges[i], content.size());
    body += "\r\nContent-Type: ";
    body += type;
    body += "\r\n\r\n";
    body += content.substr(ranges[i].start, ranges[i].length);
  }
  body += "\r\n--";
  body += boundary;
  body += "--\r\n";
  return body;
}

void serveContent(http::Response& response, const http::Request& request, std::string_view fileName,
                  std::string_view content) {
  // The type comes from the whole content, so a range from the middle of a file still carries the
  // file's type.
  const std::string_view type = contentTypeOf(fileName, content);
  auto& headers = response.headers();
  // Without validators of our own an If-Range never matches, so it always means the whole file.
  const RangeRequest asked = request.headers.has("If-Range")
                                 ? RangeRequest{}
                                 : parseRange(request.headers.get("Range"), content.size());
  if (asked.kind == RangeRequest::Kind::unsatisfiable) {
    headers.set("Content-Range", "bytes */" + std::to_string(content.size()));
    http::writeTextError(response, 416, "invalid range: failed to overlap");
    return;
  }
  headers.set("Accept-Ranges", "bytes");
  // A single remaining range, such as "bytes=2-3,50-60" on 10 bytes, takes the plain path below
  // instead of multipart.
  if (asked.kind == RangeRequest::Kind::ranges && asked.ranges.size() > 1) {
    const std::string boundary = randomBoundary();
    const std::string body = multipartBody(content, type, asked.ranges, boundary);
    headers.set("Content-Type", "multipart/byteranges; boundary=" + boundary);
    // The body is built for HEAD as well, since its length is needed here.
    headers.set("Content-Length", std::to_string(body.size()));
    response.writeHeader(206);
    if (!isHead(request)) response.write(body);
    return;
  }
  headers.set("Content-Type", type);
  std::string_view body = content;
  if (asked.kind == RangeRequest::Kind::ranges) {
    const ByteRange& range = asked.ranges.front();
    headers.set("Content-Range", contentRange(range, content.size()));
    body = content.substr(range.start, range.length);
  }
  headers.set("Content-Length", std::to_string(body.size()));
  response.writeHeader(asked.kind == RangeRequest::Kind::ranges ? 206 : 200);
  // writeStatic refers to the bytes without a copy, which suits content held by the tree. The
  // multipart body above is a local string and goes through write instead.
  if (!isHead(request)) response.writeStatic(body);
}

void appendEscapedHtml(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&#34;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// "./" when the first segment of a relative reference holds ":", which would read as a scheme.
std::string_view schemeGuard(std::string_view reference) {
  // Only the part before the first slash matters: "a:b/" gets the prefix, while "docs/a:b" does
  // not. Without a slash the whole reference is examined.
  return reference.substr(0, reference.find('/')).find(':') != std::string_view::npos ? "./" : "";
}

// Percent-escapes a relative link to `name`, guarded against reading as a scheme.
void appendEscapedLink(std::string& out, std::string_view name) {
  out += schemeGuard(name);
  // The colon is left unescaped here, which is why the guard above is needed.
  out += text::percentEscape(name, "-_.~$&+,/:;=@");
}

void serveListing(http::Response& response, const http::Request& request,
                  const std::vector<DirEntry>& entries) {
  std::string body = "<pre>\n";
  for (const DirEntry& entry : entries) {
    // The slash marks a folder and makes its link point straight at the form that needs no
    // redirect.
    const std::string name = entry.isDirectory ? entry.name + "/" : entry.name;
    body += "<a href=\"";
    appendEscapedLink(body, name);
    body += "\">";
    appendEscapedHtml(body, name);
    body += "</a>\n";
  }
  body += "</pre>\n";
  response.headers().set("Content-Type", "text/html; charset=utf-8");
  response.writeHeader(200);
  if (!isHead(request)) response.write(body);
}

}  // namespace

void FileServer::serveAt(http::Response& response, const http::Request& request,
                         std::string_view path) const {
  const std::string urlPath = path.starts_with('/') ? std::string(path) : "/" + std::string(path);
  // Tested before any lookup, so this redirect happens whether or not the file exists. The folder
  // branch below then serves the index under the folder's own URL.
  if (urlPath.ends_with("/index.html")) {
    redirectRelative(response, request, "./");
    return;
  }
  // Tree names have no leading slash, so the root becomes the empty name. Trailing slashes are
  // tested on urlPath because the cleaned name no longer shows them.
  const std::string name = cleanPath(urlPath).substr(1);
  if (const auto content = files.file(name)) {
    if (urlPath.ends_with('/')) {
      // From "/digits.txt/" the browser resolves "../digits.txt" to "/digits.txt".
      redirectRelative(response, request, "../" + std::string(lastSegment(urlPath)));
      return;
    }
    serveContent(response, request, name, *content);
    return;
  }
  if (!files.isDirectory(name)) {
    http::writeTextError(response, 404, "404 page not found");
    return;
  }
  // Without the final slash, a link to "pen.png" on the page for "/icons" would resolve to
  // "/pen.png" instead of "/icons/pen.png".
  if (!urlPath.ends_with('/')) {
    const std::string_view folder = lastSegment(urlPath);
    redirectRelative(response, request,
                     std::string(schemeGuard(folder)) + std::string(folder) + "/");
    return;
  }
  // The root's empty name must not produce "/index.html", which is not a tree name.
  const std::string index =
      name.empty() ? std::string(indexName) : name + "/" + std::string(indexName);
  if (const auto content = files.file(index)) {
    serveContent(response, request, index, *content);
    return;
  }
  serveListing(response, request, files.list(name));
}

http::Handler fileServerHandler(FileTree tree) {
  // Copies of the handler share this one server, which lives until the last copy is gone.
  auto server = std::make_shared<const FileServer>(std::move(tree));
  return [server](http::Response& response, const http::Request& request) {
    server->serve(response, request);
  };
}

}  // namespace tavrel
