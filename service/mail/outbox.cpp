#include "service/mail/outbox.h"

#include <sodium.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "base/text.h"
#include "service/storage/database.h"

namespace tavrel::service {

namespace {

constexpr std::size_t maxHeaderTextBytes = 400;
// Bytes of UTF-8 per RFC 2047 word, so that a word stays within 75 characters.
constexpr std::size_t encodedWordBytes = 45;

std::string base64(std::string_view bytes) {
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
                      '\0');
  sodium_bin2base64(encoded.data(), encoded.size(),
                    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encoded.size() - 1);  // the terminating NUL
  return encoded;
}

// Line breaks and other control characters become spaces: header text stays on its one line.
std::string oneLine(std::string_view text) {
  std::string line;
  for (const char c : text.substr(0, maxHeaderTextBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    line.push_back(byte < 0x20 || byte == 0x7f ? ' ' : c);
  }
  return line;
}

bool plainAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// RFC 2047 "B" words, split between UTF-8 characters, folded onto continuation lines. A cut steps
// back at most three bytes, so bytes that are not UTF-8 (names stored before input was checked)
// still fill each word with at least 42 and the loop ends.
std::string encodedWords(std::string_view text) {
  std::string words;
  while (!text.empty()) {
    const std::size_t cut = text::utf8Prefix(text, encodedWordBytes).size();
    if (!words.empty()) words += "\r\n ";
    words += "=?UTF-8?B?" + base64(text.substr(0, cut)) + "?=";
    text.remove_prefix(cut);
  }
  return words;
}

std::string headerText(std::string_view text) {
  const std::string line = oneLine(text);
  return plainAscii(line) ? line : encodedWords(line);
}

std::string mailbox(const MailAddress& box) {
  if (!isMailAddress(box.address)) {
    throw std::invalid_argument("not a mail address: " + oneLine(box.address));
  }
  const std::string name = oneLine(box.name);
  if (name.empty()) return box.address;
  if (!plainAscii(name)) return encodedWords(name) + " <" + box.address + ">";
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\" <" + box.address + ">";
}

std::string bodyLines(std::string_view body) {
  const std::string encoded = base64(body);
  std::string lines;
  for (std::size_t at = 0; at < encoded.size(); at += 76) lines += encoded.substr(at, 76) + "\r\n";
  return lines;
}

std::string mailDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

}  // namespace

bool isMailAddress(std::string_view address) {
  const std::size_t at = address.rfind('@');
  if (address.size() > 254 || at == 0 || at == std::string_view::npos || at + 1 >= address.size()) {
    return false;
  }
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
    if (std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) return false;
  }
  return address.find('@') == at && address.find('.', at) != std::string_view::npos;
}

std::string formatMail(const MailMessage& message, std::string_view date,
                       std::string_view messageId) {
  if (message.to.empty()) throw std::invalid_argument("a mail needs at least one recipient");
  std::string to;
  for (const auto& recipient : message.to) to += (to.empty() ? "" : ",\r\n ") + mailbox(recipient);
  std::string mail;
  mail += "From: " + mailbox(message.from) + "\r\n";
  mail += "To: " + to + "\r\n";
  mail += "Subject: " + headerText(message.subject) + "\r\n";
  mail += "Date: " + std::string(date) + "\r\n";
  mail += "Message-ID: <" + std::string(messageId) + ">\r\n";
  mail += "MIME-Version: 1.0\r\n";
  mail += "Content-Type: text/plain; charset=UTF-8\r\n";
  mail += "Content-Transfer-Encoding: base64\r\n";
  mail += "\r\n";
  mail += bodyLines(message.body);
  return mail;
}

std::filesystem::path writeToOutbox(const std::filesystem::path& dataFolder,
                                    const MailMessage& message) {
  const std::string id = newId();
  const std::string text = formatMail(message, mailDate(), id + "@tavrel.local");
  const auto folder = dataFolder / "outbox";
  std::filesystem::create_directories(folder);
  const auto file = folder / (id + ".eml");
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace tavrel::service
