/*
 * Checks the extension lookup, the byte sniffing and the way the two combine, mostly through
 * tables of input and expected type. Each table row prints its input on failure, so a broken row
 * can be found without a debugger.
 */
#include "host/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel {
namespace {

// Extensions decide the type in any letter case; only the last segment's extension counts.
TEST(ContentType, ByExtension) {
  // An empty expected type means the extension is unknown. "chunk.js.map" shows that only the last
  // dot counts, and "dir.v2/noextension" that a dot in a folder name does not.
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"INDEX.HTM", "text/html; charset=utf-8"},
      {"a/b.css", "text/css; charset=utf-8"},
      {"chunk.js", "text/javascript; charset=utf-8"},
      {"module.mjs", "text/javascript; charset=utf-8"},
      {"data.json", "application/json"},
      {"dashboard.txt", "text/plain; charset=utf-8"},
      {"flag.svg", "image/svg+xml"},
      {"icon.PNG", "image/png"},
      {"bg.jpg", "image/jpeg"},
      {"bg.jpeg", "image/jpeg"},
      {"a.gif", "image/gif"},
      {"a.webp", "image/webp"},
      {"favicon.ico", "image/vnd.microsoft.icon"},
      {"font.woff", "font/woff"},
      {"font-s.p.woff2", "font/woff2"},
      {"engine.wasm", "application/wasm"},
      {"doc.pdf", "application/pdf"},
      {"feed.xml", "text/xml; charset=utf-8"},
      {"chunk.js.map", "application/json"},
      {"noextension", ""},
      {"dir.v2/noextension", ""},
      {"archive.unknownext", ""},
      {"trailingdot.", ""},
  };
  // The result is a string_view, so comparing it with a const char* compares the characters and
  // not the pointers.
  for (const auto& [name, type] : cases) EXPECT_EQ(contentTypeByExtension(name), type) << name;
}

// Sniffing follows the WHATWG rules: HTML tags after whitespace in any case, signatures of
// images, fonts and documents, then text unless a binary byte appears.
TEST(ContentType, Sniffing) {
  // Inputs are std::string so that rows can hold zero bytes. Those rows pass their length, as in
  // "text", one zero byte and "more", which make 9; without it the string would end at the zero.
  const std::pair<std::string, const char*> cases[] = {
      {"<!DOCTYPE html><html>", "text/html; charset=utf-8"},
      {"\n\t <html>", "text/html; charset=utf-8"},
      {"<p>para", "text/html; charset=utf-8"},
      {"<!-- note -->", "text/html; charset=utf-8"},
      {"<pre>not a listed tag", "text/plain; charset=utf-8"},
      {"<html", "text/plain; charset=utf-8"},
      {"<?xml version=\"1.0\"?>", "text/xml; charset=utf-8"},
      {"%PDF-1.7", "application/pdf"},
      {"\x89PNG\r\n\x1a\n....", "image/png"},
      {"GIF89a..", "image/gif"},
      {"\xff\xd8\xff\xe0", "image/jpeg"},
      {std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), "image/webp"},
      {std::string("\x00\x00\x01\x00", 4), "image/x-icon"},
      {"wOF2....", "font/woff2"},
      {std::string("\x00"
                   "asm\x01\x00\x00\x00",
                   8),
       "application/wasm"},
      {"\xef\xbb\xbfhello", "text/plain; charset=utf-8"},
      {"plain words\r\n", "text/plain; charset=utf-8"},
      {"", "text/plain; charset=utf-8"},
      {std::string("text\x00more", 9), "application/octet-stream"},
      {"\x1b[0m escape", "text/plain; charset=utf-8"},
      {"\x01\x02", "application/octet-stream"},
  };
  for (const auto& [bytes, type] : cases) EXPECT_EQ(sniffContentType(bytes), type) << bytes;
}

// Only the first 512 bytes are sniffed, and a known extension wins over the bytes.
TEST(ContentType, SniffWindowAndPrecedence) {
  // The zero byte sits at index 512, the first position outside the window, so it must not turn
  // the result binary.
  const std::string lateBinary = std::string(512, 'a') + std::string(1, '\0');
  EXPECT_EQ(sniffContentType(lateBinary), "text/plain; charset=utf-8");
  EXPECT_EQ(contentTypeOf("page.txt", "<html>"), "text/plain; charset=utf-8");
  // No dot in the name means the bytes decide, and JSON has no signature, so it is reported as
  // plain text.
  EXPECT_EQ(contentTypeOf("apple-app-site-association", "{\"applinks\":{}}"),
            "text/plain; charset=utf-8");
  EXPECT_EQ(contentTypeOf("blob", "\x89PNG\r\n\x1a\n"), "image/png");
}

}  // namespace
}  // namespace tavrel
