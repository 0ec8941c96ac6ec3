// Fuzzes the mail formatter of the service's outbox.
//
// Input: the sender's name, a guest's name, the guest's address and the subject, one per line;
// the rest is the body. Names and subjects come from users (meeting names, account names), so
// any bytes may reach them, UTF-8 or not.
//
// Checks that the formatter ends with output bounded by its input; refuses exactly the
// addresses isMailAddress refuses; writes the same eight header fields whatever the text holds,
// in printable ASCII with CRLF line ends and folded continuation lines; keeps each RFC 2047
// word within 75 characters; and that the subject's words decode to the subject (at most 400
// bytes, control characters as spaces) and the body's base64 to the body.

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "service/mail/outbox.h"

namespace {

using tavrel::fuzz::check;
using namespace tavrel::service;

const std::vector<std::string> expectedFields = {
    "From",       "To",           "Subject",      "Date",
    "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};

std::string decodeBase64(std::string_view text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  const int failed =
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), "\r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  check(failed == 0, "base64 in the message decodes");
  bytes.resize(length);
  return bytes;
}

// The header fields, each with its continuation lines unfolded (the folding CRLF removed).
std::vector<std::pair<std::string, std::string>> headerFields(std::string_view headers) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!headers.empty()) {
    const std::size_t end = headers.find("\r\n");
    const std::string_view line = headers.substr(0, end);
    headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      check(byte >= 0x20 && byte < 0x7f, "header lines hold printable ASCII only");
    }
    if (line.starts_with(' ')) {
      check(!fields.empty(), "a continuation line follows a field");
      fields.back().second += line;
      continue;
    }
    const std::size_t colon = line.find(": ");
    check(colon != std::string_view::npos, "a header line is a field");
    fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  return fields;
}

// The text of a field's RFC 2047 words, each checked for its length and form.
std::string decodeWords(std::string_view value) {
  std::string text;
  while (!value.empty()) {
    check(value.starts_with("=?UTF-8?B?"), "an encoded field is a list of UTF-8 words");
    const std::size_t end = value.find("?=", 10);
    check(end != std::string_view::npos, "an encoded word is closed");
    check(end + 2 <= 75, "an encoded word has at most 75 characters");
    text += decodeBase64(value.substr(10, end - 10));
    value.remove_prefix(end + 2);
    if (value.starts_with(' ')) value.remove_prefix(1);
  }
  return text;
}

// The subject as it must arrive: at most 400 bytes, on one line.
std::string expectedSubject(std::string_view subject) {
  std::string line(subject.substr(0, 400));
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = ' ';
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (sodium_init() < 0) std::abort();
  std::string_view rest = tavrel::fuzz::asText(data, size);
  MailMessage message;
  message.from = {std::string(tavrel::fuzz::takeLine(rest)), "noreply@tavrel.local"};
  const std::string guestName(tavrel::fuzz::takeLine(rest));
  const std::string guestAddress(tavrel::fuzz::takeLine(rest));
  message.to = {{guestName, guestAddress}};
  message.subject = std::string(tavrel::fuzz::takeLine(rest));
  message.body = std::string(rest);

  std::string mail;
  try {
    mail = formatMail(message, "Wed, 16 Dec 2026 18:00:00 +0000", "id@tavrel.local");
  } catch (const std::invalid_argument&) {
    check(!isMailAddress(guestAddress), "only a bad address is refused");
    return 0;
  }
  check(isMailAddress(guestAddress), "a bad address is refused");
  check(mail.size() <= 2 * size + 4096, "the message is bounded by its input");

  const std::size_t headersEnd = mail.find("\r\n\r\n");
  check(headersEnd != std::string::npos, "a blank line ends the header");
  const auto fields = headerFields(std::string_view(mail).substr(0, headersEnd));
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  check(names == expectedFields, "the header has exactly the eight fields, in order");

  const std::string subject = expectedSubject(message.subject);
  const std::string& written = fields[2].second;
  const bool ascii = std::all_of(subject.begin(), subject.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  check((ascii ? written : decodeWords(written)) == subject,
        "the subject arrives as it was, on one line");
  check(decodeBase64(std::string_view(mail).substr(headersEnd + 4)) == message.body,
        "the body arrives as it was");
  return 0;
}
