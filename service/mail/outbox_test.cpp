// Mail written to the outbox: well-formed headers whatever users type into names and subjects.

#include "service/mail/outbox.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tavrel::service {
namespace {

// The header field names of a message, continuation lines folded into their field.
std::vector<std::string> fieldNames(const std::string& mail) {
  std::vector<std::string> names;
  const std::string headers = mail.substr(0, mail.find("\r\n\r\n"));
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find("\r\n", at);
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(at, end - at);
    if (line.empty() || line[0] != ' ') names.push_back(line.substr(0, line.find(':')));
    at = end + 2;
  }
  return names;
}

std::string decodeBase64(const std::string& text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  EXPECT_EQ(
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), "\r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
      0);
  bytes.resize(length);
  return bytes;
}

const std::vector<std::string> expectedFields = {
    "From",       "To",           "Subject",      "Date",
    "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};

MailMessage messageTo(MailAddress guest, std::string subject = "Summary") {
  return {{"Tavrel", "noreply@tavrel.local"}, {std::move(guest)}, std::move(subject), "Hello"};
}

// Line breaks typed into a guest's name or a subject cannot add a header field.
TEST(Outbox, UserTextCannotAddHeaders) {
  const std::vector<MailMessage> cases = {
      messageTo({"Eve\r\nBcc: spy@evil.test", "eve@example.com"}),
      messageTo({"Eve\nBcc: spy@evil.test", "eve@example.com"}),
      messageTo({"Ève\r\nBcc: spy@evil.test", "eve@example.com"}),
      messageTo({"", "eve@example.com"}, "Hi\r\nBcc: spy@evil.test"),
      messageTo({"", "eve@example.com"}, "Chào\r\nBcc: spy@evil.test"),
  };
  for (const auto& message : cases) {
    const std::string mail = formatMail(message, "Wed, 16 Dec 2026 18:00:00 +0000", "id@x");
    EXPECT_EQ(fieldNames(mail), expectedFields) << mail;
  }
}

// An address with anything beyond local@domain is refused rather than written.
TEST(Outbox, RefusesBadAddresses) {
  for (const std::string address :
       {"eve@example.com\r\nBcc: spy@evil.test", "eve@example.com>, spy@evil.test", "eve",
        "@example.com", "eve@", "eve@@example.com", "e ve@example.com", "eve@localhost"}) {
    EXPECT_FALSE(isMailAddress(address)) << address;
    EXPECT_THROW(formatMail(messageTo({"Eve", address}), "d", "id@x"), std::invalid_argument)
        << address;
  }
  EXPECT_TRUE(isMailAddress("eve.o'neil+tag@mail.example.com"));
}

// Plain names are quoted, others become RFC 2047 words that decode to the name; the body is
// base64 of the UTF-8 text.
TEST(Outbox, EncodesNamesAndBody) {
  MailMessage message = messageTo({"Nguyễn Văn \"A\"", "a@example.com"}, "Tóm tắt cuộc họp");
  message.to.push_back({"Bob \"the\" Builder", "bob@example.com"});
  message.body = "Xin chào\nline two";
  const std::string mail = formatMail(message, "d", "id@x");
  EXPECT_NE(mail.find("\"Bob \\\"the\\\" Builder\" <bob@example.com>"), std::string::npos);
  const std::size_t word = mail.find("To: =?UTF-8?B?");
  ASSERT_NE(word, std::string::npos) << mail;
  const std::size_t start = word + 14;
  EXPECT_EQ(decodeBase64(mail.substr(start, mail.find("?=", start) - start)), "Nguyễn Văn \"A\"");
  EXPECT_EQ(decodeBase64(mail.substr(mail.find("\r\n\r\n") + 4)), message.body);
}

// The Subject field with its continuation lines, folding removed.
std::string subjectField(const std::string& mail) {
  const std::size_t start = mail.find("\r\nSubject: ") + 11;
  std::size_t end = start;
  do {
    end = mail.find("\r\n", end + 1);
  } while (mail.compare(end, 3, "\r\n ") == 0);
  return mail.substr(start, end - start);
}

// A subject's RFC 2047 words are each at most 75 characters and in the form that mail readers
// decode, split only between characters of text that is UTF-8, and decode together to the
// subject, even when its bytes are not UTF-8 at all (names stored before input was checked).
TEST(Outbox, SplitsAnySubjectIntoEncodedWords) {
  const std::string vietnamese = "Cuộc họp";  // two 3-byte letters
  const struct {
    const char* what;
    std::string subject;
    bool utf8;
  } cases[] = {
      {"ASCII past one word", "Meeting summary: " + std::string(80, 'a') + "\xC3\xA9", true},
      {"a 3-byte character across the first cut", std::string(44, 'a') + "ộ " + vietnamese, true},
      {"a 4-byte character across the first cut", std::string(43, 'a') + "\xF0\x9F\x98\x80z", true},
      {"60 continuation bytes", std::string(60, '\x80'), false},
      {"400 continuation bytes", std::string(400, '\xBF'), false},
      {"stray bytes amid text", std::string(40, 'x') + " \xFF\xFE " + vietnamese + " \xE1\xBB",
       false},
  };
  for (const auto& c : cases) {
    const std::string mail = formatMail(messageTo({"", "eve@example.com"}, c.subject), "d", "id@x");
    EXPECT_LT(mail.size(), 2048u) << c.what;
    std::string field = subjectField(mail);
    std::string decoded;
    std::size_t words = 0;
    while (!field.empty()) {
      const std::size_t end = field.find("?=") + 2;
      const std::string word = field.substr(0, end);
      ASSERT_TRUE(word.starts_with("=?UTF-8?B?") && end > 2) << c.what << ": " << field;
      EXPECT_LE(word.size(), 75u) << c.what;
      const std::string bytes = decodeBase64(word.substr(10, word.size() - 12));
      if (c.utf8) {
        const auto first = static_cast<unsigned char>(bytes.front());
        EXPECT_NE(first & 0xC0, 0x80) << c.what << ": word " << words << " starts mid-character";
      }
      decoded += bytes;
      ++words;
      field.erase(0, std::min(field.size(), end + 3));  // the word and its folding "\r\n "
    }
    EXPECT_EQ(decoded, c.subject) << c.what;
    EXPECT_GE(words, 2u) << c.what;
  }
}

// The outbox file lands inside the data folder under a generated name.
TEST(Outbox, WritesAnEmlFile) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("outbox-" + std::to_string(getpid()));
  const auto file = writeToOutbox(folder, messageTo({"Eve", "eve@example.com"}));
  EXPECT_EQ(file.parent_path(), folder / "outbox");
  EXPECT_EQ(file.extension(), ".eml");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(fieldNames(text.str()), expectedFields);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavrel::service
