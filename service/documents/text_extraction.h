#pragma once
// Reads the text of an uploaded document: text and source files as they are, PDF through
// poppler, Word, PowerPoint and Excel files from their XML parts, images through OCR.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrel::service {

/// A document whose text cannot be read; what() is the reason the user is shown.
class ExtractionFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Most bytes the XML parts of one Office file may expand to: beyond it the file is taken for a
/// zip bomb.
inline constexpr std::size_t maxUnpackedOfficeBytes = 64 * 1024 * 1024;

/// True when documents called `name` are accepted (by their extension, case-insensitive).
bool acceptedDocumentName(std::string_view name);

/// The MIME type stored and served for a document called `name`.
std::string documentMimeType(std::string_view name);

/// The text of `file`, read as the kind its `name`'s extension says; throws ExtractionFailure.
std::string extractDocumentText(const std::filesystem::path& file, std::string_view name);

}  // namespace tavrel::service
