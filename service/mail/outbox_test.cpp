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
