#include "service/api/multipart_form.h"

#include <stdexcept>

#include "base/text.h"

namespace tavrel::service {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of parameter `name` in a header value such as `form-data; name="a"; filename="b"`;
// quoted values may escape characters with a backslash.
std::optional<std::string> parameter(std::string_view value, std::string_view name) {
  std::size_t at = value.find(';');
  while (at != std::string_view::npos) {
    std::string_view rest = trimmed(value.substr(at + 1));
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const bool wanted = text::asciiLower(trimmed(rest.substr(0, equals))) == name;
    rest = trimmed(rest.substr(equals + 1));
    std::string parsed;
    std::size_t end = 0;
    if (!rest.empty() && rest.front() == '"') {
      end = 1;
      for (; end < rest.size() && rest[end] != '"'; ++end) {
        if (rest[end] == '\\' && end + 1 < rest.size()) ++end;
        parsed.push_back(rest[end]);
      }
      if (end == rest.size()) throw std::invalid_argument("unterminated quoted parameter");
      ++end;
    } else {
      end = std::min(rest.find(';'), rest.size());
      parsed = std::string(trimmed(rest.substr(0, end)));
    }
    if (wanted) return parsed;
    const std::size_t next = rest.find(';', end);
    at = next == std::string_view::npos
             ? next
             : static_cast<std::size_t>(rest.data() - value.data()) + next;
  }
  return std::nullopt;
}

FormPart readPart(std::string_view headers, std::string_view data) {
  FormPart part;
  part.data = std::string(data);
  bool named = false;
  while (!headers.empty()) {
    const std::size_t end = std::min(headers.find("\r\n"), headers.size());
    const std::string_view line = headers.substr(0, end);
    headers.remove_prefix(std::min(end + 2, headers.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) throw std::invalid_argument("malformed part header");
    const std::string field = text::asciiLower(trimmed(line.substr(0, colon)));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (field == "content-disposition") {
      if (const auto name = parameter(value, "name")) {
        part.name = *name;
        named = true;
      }
      part.fileName = parameter(value, "filename");
    } else if (field == "content-type") {
      part.contentType = std::string(value);
    }
  }
  if (!named) throw std::invalid_argument("a part has no name");
  if (!text::isUtf8(part.name) || (part.fileName && !text::isUtf8(*part.fileName))) {
    throw std::invalid_argument("a part's name or file name is not UTF-8 text");
  }
  if (!part.fileName && !text::isUtf8(part.data)) {
    throw std::invalid_argument("the form field " + part.name + " is not UTF-8 text");
  }
  return part;
}

}  // namespace

MultipartForm MultipartForm::parse(std::string_view contentType, std::string_view body) {
  if (text::asciiLower(trimmed(contentType.substr(0, contentType.find(';')))) !=
      "multipart/form-data") {
    throw std::invalid_argument("the body is not multipart/form-data");
  }
  const auto boundary = parameter(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 70) {
    throw std::invalid_argument("the multipart boundary is missing or too long");
  }
  const std::string delimiter = "--" + *boundary;
  const std::string separator = "\r\n" + delimiter;

  MultipartForm form;
  std::size_t at = body.find(delimiter);
  if (at == std::string_view::npos) throw std::invalid_argument("no multipart boundary in body");
  at += delimiter.size();
  while (true) {
    if (body.substr(at, 2) == "--") return form;
    if (body.substr(at, 2) != "\r\n") throw std::invalid_argument("malformed multipart boundary");
    at += 2;
    const std::size_t headersEnd = body.find("\r\n\r\n", at);
    const std::size_t dataEnd =
        headersEnd == std::string_view::npos ? headersEnd : body.find(separator, headersEnd + 4);
    if (dataEnd == std::string_view::npos) throw std::invalid_argument("truncated multipart body");
    form.all.push_back(readPart(body.substr(at, headersEnd - at),
                                body.substr(headersEnd + 4, dataEnd - headersEnd - 4)));
    at = dataEnd + separator.size();
  }
}

std::optional<std::string> MultipartForm::text(std::string_view name) const {
  for (const auto& part : all) {
    if (part.name == name && !part.fileName) return part.data;
  }
  return std::nullopt;
}

std::vector<std::string> MultipartForm::texts(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& part : all) {
    if (part.name == name && !part.fileName) values.push_back(part.data);
  }
  return values;
}

std::vector<const FormPart*> MultipartForm::files(std::string_view name) const {
  std::vector<const FormPart*> found;
  for (const auto& part : all) {
    if (part.name == name && part.fileName) found.push_back(&part);
  }
  return found;
}

}  // namespace tavrel::service
