#include "service/api/download_name.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

// Proves a user's file name reaches the header only as a harmless attachment name: no quote,
// line break, slash or leading dot survives, non-ASCII names keep their UTF-8 form, and a name
// with nothing left is "document".
TEST(DownloadName, CleansNamesForTheHeader) {
  struct Case {
    std::string name;
    std::string disposition;
  };
  const Case cases[] = {
      {"report.pdf", "attachment; filename=\"report.pdf\"; filename*=UTF-8''report.pdf"},
      {"../../etc/passwd", "attachment; filename=\"etcpasswd\"; filename*=UTF-8''etcpasswd"},
      {"a\"b\r\nSet-Cookie: x.txt",
       "attachment; filename=\"abSet-Cookie: x.txt\"; filename*=UTF-8''abSet-Cookie%3A%20x.txt"},
      {"\u8b70\u4e8b\u9332.docx",
       "attachment; filename=\"___.docx\"; filename*=UTF-8''%E8%AD%B0%E4%BA%8B%E9%8C%B2.docx"},
      {"...", "attachment; filename=\"document\"; filename*=UTF-8''document"},
      {"\xff\xfe.txt", "attachment; filename=\"document\"; filename*=UTF-8''document"},
      {"50%;off.txt", "attachment; filename=\"50off.txt\"; filename*=UTF-8''50off.txt"},
  };
  for (const auto& [name, disposition] : cases) {
    EXPECT_EQ(attachmentDisposition(name), disposition) << name;
  }
  const std::string longName(300, 'a');
  EXPECT_EQ(attachmentDisposition(longName).find(std::string(201, 'a')), std::string::npos);
}

}  // namespace
}  // namespace tavrel::service
