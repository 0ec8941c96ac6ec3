#pragma once
// multipart/form-data bodies (RFC 7578): the parts of an upload form, in order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// One part of a form.
struct FormPart {
  /// The field name from Content-Disposition.
  std::string name;
  /// The file name the client gave, for file parts; never a path to trust.
  std::optional<std::string> fileName;
  /// The part's Content-Type, or empty.
  std::string contentType;
  std::string data;
};

/// A parsed form.
class MultipartForm {
 public:
  /// Parses `body` sent with `contentType`; throws std::invalid_argument saying what is wrong
  /// when the type has no boundary, the body is not well formed, or a name, file name or text
  /// field is not UTF-8 (a file's bytes may be anything).
  static MultipartForm parse(std::string_view contentType, std::string_view body);

  /// Every part in order.
  const std::vector<FormPart>& parts() const { return all; }
  /// The first part named `name` that is not a file, or none.
  std::optional<std::string> text(std::string_view name) const;
  /// Every value of the parts named `name`, in order.
  std::vector<std::string> texts(std::string_view name) const;
  /// The file parts named `name`, in order.
  std::vector<const FormPart*> files(std::string_view name) const;

 private:
  std::vector<FormPart> all;
};

}  // namespace tavrel::service
