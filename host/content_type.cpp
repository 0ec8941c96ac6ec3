/*
 * Chooses a media type in two stages: a file name's extension is looked up in a sorted table, and
 * the leading bytes are examined when that gives nothing. The byte check goes from specific to
 * general: HTML tags, an XML declaration, fixed signatures, then text or binary. The tables are
 * constant and nothing is cached between calls. Every result is a view of a string literal, so it
 * outlives the name and content passed in, and an empty view means the extension is unknown.
 */
#include "host/content_type.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.h"

namespace tavrel {
namespace {

struct ExtensionType {
  std::string_view extension;  // lower case, with the dot
  std::string_view type;
};

// Sorted by extension for binary search.
constexpr std::array extensionTypes = {
    ExtensionType{".avif", "image/avif"},
    ExtensionType{".css", "text/css; charset=utf-8"},
    ExtensionType{".gif", "image/gif"},
    ExtensionType{".htm", "text/html; charset=utf-8"},
    ExtensionType{".html", "text/html; charset=utf-8"},
    ExtensionType{".ico", "image/vnd.microsoft.icon"},
    ExtensionType{".jpeg", "image/jpeg"},
    ExtensionType{".jpg", "image/jpeg"},
    ExtensionType{".js", "text/javascript; charset=utf-8"},
    ExtensionType{".json", "application/json"},
    ExtensionType{".map", "application/json"},
    ExtensionType{".mjs", "text/javascript; charset=utf-8"},
    ExtensionType{".mp3", "audio/mpeg"},
    ExtensionType{".mp4", "video/mp4"},
    ExtensionType{".otf", "font/otf"},
    ExtensionType{".pdf", "application/pdf"},
    ExtensionType{".png", "image/png"},
    ExtensionType{".svg", "image/svg+xml"},
    ExtensionType{".ttf", "font/ttf"},
    ExtensionType{".txt", "text/plain; charset=utf-8"},
    ExtensionType{".wasm", "application/wasm"},
    ExtensionType{".wav", "audio/wav"},
    ExtensionType{".webm", "video/webm"},
    ExtensionType{".webmanifest", "application/manifest+json"},
    ExtensionType{".webp", "image/webp"},
    ExtensionType{".woff", "font/woff"},
    ExtensionType{".woff2", "font/woff2"},
    ExtensionType{".xml", "text/xml; charset=utf-8"},
};

// Binary search needs this order, so a misplaced entry stops the build instead of making lookups
// miss. A shorter extension sorts before a longer one it begins: ".webm", then ".webmanifest",
// then ".webp".
static_assert(std::is_sorted(extensionTypes.begin(), extensionTypes.end(),
                             [](const auto& a, const auto& b) {
                               return a.extension < b.extension;
                             }));

constexpr std::string_view htmlType = "text/html; charset=utf-8";
constexpr std::string_view textType = "text/plain; charset=utf-8";
constexpr std::string_view binaryType = "application/octet-stream";

bool isWhitespace(unsigned char c) {
  return c == '\t' || c == '\n' || c == '\x0c' || c == '\r' || c == ' ';
}

// A byte that never appears in text ("binary data byte" in the sniffing rules).
bool isBinaryByte(unsigned char c) {
  // Tab, line feed, form feed, carriage return and escape (0x1b) fall in the gaps between these
  // ranges, so they still count as text. Bytes from 0x80 up do too, which keeps UTF-8 from being
  // taken for binary.
  return c <= 0x08 || c == 0x0b || (c >= 0x0e && c <= 0x1a) || (c >= 0x1c && c <= 0x1f);
}

// The size test comes first because substr would otherwise shorten silently at the end of the
// data.
bool startsWithIgnoringCase(std::string_view data, std::string_view upperPrefix) {
  return data.size() >= upperPrefix.size() &&
         text::equalsIgnoringCase(data.substr(0, upperPrefix.size()), upperPrefix);
}

// HTML opening tags, matched without regard to case after leading whitespace and followed by a
// space or ">".
constexpr std::array htmlTags = {"<!DOCTYPE HTML",
                                 "<HTML",
                                 "<HEAD",
                                 "<SCRIPT",
                                 "<IFRAME",
                                 "<H1",
                                 "<DIV",
                                 "<FONT",
                                 "<TABLE",
                                 "<A",
                                 "<STYLE",
                                 "<TITLE",
                                 "<B",
                                 "<BODY",
                                 "<BR",
                                 "<P",
                                 "<!--"};

// Expects data with its leading whitespace already removed. A tag that ends exactly at the end of
// the data does not count, since the byte after it has to be seen.
bool looksLikeHtml(std::string_view data) {
  for (std::string_view tag : htmlTags) {
    if (startsWithIgnoringCase(data, tag) && data.size() > tag.size()) {
      const char after = data[tag.size()];
      // This byte stops a short tag from matching a longer name: "<pre>" begins with "<P" but is
      // followed by "r", so it is not HTML. For the same reason "<B", "<BR" and "<BODY" each need
      // their own entry.
      if (after == ' ' || after == '>') return true;
    }
  }
  return false;
}

// Exact signatures, "?" standing for any byte.
struct Signature {
  std::string_view pattern;
  std::string_view type;
};

// The first match wins. Patterns with a zero byte need an explicit length, because a view built
// from a plain literal stops at the first zero. The WebAssembly literal is split because "a" is a
// hex digit and would be read as part of the \x00 escape. The byte order marks are listed here so
// that UTF-16 text, often full of zero bytes, is recognised before the binary check.
constexpr std::array signatures = {
    Signature{"%PDF-", "application/pdf"},
    Signature{"%!PS-Adobe-", "application/postscript"},
    Signature{std::string_view("\xfe\xff", 2), "text/plain; charset=utf-16be"},
    Signature{std::string_view("\xff\xfe", 2), "text/plain; charset=utf-16le"},
    Signature{"\xef\xbb\xbf", "text/plain; charset=utf-8"},
    Signature{std::string_view("\x00\x00\x01\x00", 4), "image/x-icon"},
    Signature{std::string_view("\x00\x00\x02\x00", 4), "image/x-icon"},
    Signature{"BM", "image/bmp"},
    Signature{"GIF87a", "image/gif"},
    Signature{"GIF89a", "image/gif"},
    Signature{"RIFF????WEBPVP", "image/webp"},
    Signature{"\x89PNG\r\n\x1a\n", "image/png"},
    Signature{"\xff\xd8\xff", "image/jpeg"},
    Signature{"RIFF????WAVE", "audio/wave"},
    Signature{"ID3", "audio/mpeg"},
    Signature{"OggS", "application/ogg"},
    Signature{"\x1a\x45\xdf\xa3", "video/webm"},
    Signature{"wOFF", "font/woff"},
    Signature{"wOF2", "font/woff2"},
    Signature{std::string_view("\x00"
                               "asm",
                               4),
              "application/wasm"},
    Signature{std::string_view("\x1f\x8b\x08", 3), "application/x-gzip"},
    Signature{std::string_view("PK\x03\x04", 4), "application/zip"},
};

bool matches(std::string_view data, std::string_view pattern) {
  if (data.size() < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != data[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view contentTypeByExtension(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  const std::size_t dot = fileName.rfind('.');
  // A dot before the last slash belongs to a folder: in "dir.v2/noextension" the dot is at 6 or
  // earlier and the slash follows it, so there is no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  const std::string extension = text::asciiLower(fileName.substr(dot));
  const auto found = std::lower_bound(
      extensionTypes.begin(), extensionTypes.end(), extension,
      [](const ExtensionType& entry, const std::string& key) { return entry.extension < key; });
  // lower_bound gives the first entry not less than the key, which may be a different extension,
  // so equality is checked too. A name ending in "." yields the key ".", lands on ".avif" and is
  // rejected here.
  if (found == extensionTypes.end() || found->extension != extension) return {};
  return found->type;
}

std::string_view sniffContentType(std::string_view content) {
  // The substr call clamps, so shorter content is taken whole and empty content gives an empty
  // view.
  const std::string_view data = content.substr(0, 512);
  std::size_t firstNonSpace = 0;
  while (firstNonSpace < data.size() &&
         isWhitespace(static_cast<unsigned char>(data[firstNonSpace])))
    ++firstNonSpace;
  // Only the HTML and XML checks skip leading whitespace. The signatures below are matched against
  // the untrimmed data, since they must stand at the very first byte.
  const std::string_view trimmed = data.substr(firstNonSpace);
  if (looksLikeHtml(trimmed)) return htmlType;
  // Unlike the HTML tags, this is case-sensitive.
  if (trimmed.starts_with("<?xml")) return "text/xml; charset=utf-8";
  for (const Signature& signature : signatures) {
    if (matches(data, signature.pattern)) return signature.type;
  }
  // Reached only when nothing above matched. Empty content has no binary byte, so it ends up as
  // plain text.
  const bool binary = std::any_of(
      data.begin(), data.end(), [](char c) { return isBinaryByte(static_cast<unsigned char>(c)); });
  return binary ? binaryType : textType;
}

std::string_view contentTypeOf(std::string_view fileName, std::string_view content) {
  const std::string_view byName = contentTypeByExtension(fileName);
  return byName.empty() ? sniffContentType(content) : byName;
}

}  // namespace tavrel
