// Parsing upload forms: fields, files, repeated names, and bodies that are not well formed.

#include "service/api/multipart_form.h"

#include <gtest/gtest.h>

namespace tavrel::service {
namespace {

constexpr const char* formType = "multipart/form-data; boundary=XyZ";

// A form with a text field, two parts of one name, and a file whose data holds a CRLF and a
// near-boundary.
TEST(MultipartForm, ReadsFieldsAndFiles) {
  const std::string body =
      "preamble\r\n"
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
      "Weekly\r\n"
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"speech_languages\"\r\n\r\n"
      "en\r\n"
      "--XyZ\r\n"
      "content-disposition: form-data; name=speech_languages\r\n\r\n"
      "ja\r\n"
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"document_files\"; filename=\"../../a "
      "\\\"b\\\".txt\"\r\n"
      "Content-Type: text/plain\r\n\r\n"
      "line\r\n--Xy not the end\r\n"
      "--XyZ--\r\n";
  const auto form = MultipartForm::parse(formType, body);
  ASSERT_EQ(form.parts().size(), 4u);
  EXPECT_EQ(form.text("name"), "Weekly");
  EXPECT_EQ(form.texts("speech_languages"), (std::vector<std::string>{"en", "ja"}));
  EXPECT_FALSE(form.text("document_files")) << "a file is not a text field";
  const auto files = form.files("document_files");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]->fileName, "../../a \"b\".txt");
  EXPECT_EQ(files[0]->contentType, "text/plain");
  EXPECT_EQ(files[0]->data, "line\r\n--Xy not the end");
}

// A file's bytes are not text: they may be anything.
TEST(MultipartForm, TakesAnyBytesInFiles) {
  const auto form = MultipartForm::parse(
      formType,
      "--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.bin\"\r\n\r\n"
      "\x80\xFF\r\n--XyZ--");
  ASSERT_EQ(form.files("f").size(), 1u);
  EXPECT_EQ(form.files("f")[0]->data, "\x80\xFF");
}

// Quoted boundaries and empty forms are fine.
TEST(MultipartForm, AcceptsQuotedBoundaryAndEmptyForm) {
  EXPECT_TRUE(
      MultipartForm::parse("multipart/form-data; charset=utf-8; boundary=\"a b\"", "--a b--\r\n")
          .parts()
          .empty());
}

// Each malformed input is refused with an exception, never read past its end.
TEST(MultipartForm, RefusesMalformedBodies) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"application/json", "--XyZ--"},
      {"multipart/form-data", "--XyZ--"},
      {formType, "no boundary at all"},
      {formType, "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nunterminated"},
      {formType, "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\nno blank line"},
      {formType, "--XyZ\r\nContent-Disposition: form-data\r\n\r\nx\r\n--XyZ--"},
      {formType, "--XyZ\r\nbroken header\r\n\r\nx\r\n--XyZ--"},
      {formType, "--XyZ\r\nContent-Disposition: form-data; name=\"a\r\n\r\nx\r\n--XyZ--"},
      {formType, "--XyZjunk"},
      // Text that is not UTF-8: in a field's value, a field's name, a file's name.
      {formType,
       "--XyZ\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n\x80\x80\r\n--XyZ--"},
      {formType, "--XyZ\r\nContent-Disposition: form-data; name=\"n\xFF\"\r\n\r\nx\r\n--XyZ--"},
      {formType,
       "--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"\xC0\xAF\"\r\n\r\nx\r\n"
       "--XyZ--"},
  };
  for (const auto& [type, body] : cases) {
    EXPECT_THROW(MultipartForm::parse(type, body), std::invalid_argument) << body;
  }
}

}  // namespace
}  // namespace tavrel::service
