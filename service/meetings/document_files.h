#pragma once
// The bytes of meeting and project documents: files under generated names in the data folder, so
// that no name a client sends can choose or climb out of where they are written.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrel::service {

/// Largest document a meeting or a project accepts.
inline constexpr std::size_t maxDocumentBytes = 8 * 1024 * 1024;

/// The folder the documents live in: `dataFolder`/meeting-documents.
std::filesystem::path documentFolder(const std::filesystem::path& dataFolder);

/// Writes `bytes` to a new file with a generated name in the document folder; returns the name.
std::string storeDocumentFile(const std::filesystem::path& dataFolder, std::string_view bytes);

/// The bytes of a stored document; a name this module did not generate is refused with
/// std::invalid_argument.
std::string readDocumentFile(const std::filesystem::path& dataFolder,
                             const std::string& storedName);

/// Removes a stored document's file; a name this module did not generate is refused with
/// std::invalid_argument.
void removeDocumentFile(const std::filesystem::path& dataFolder, const std::string& storedName);

}  // namespace tavrel::service
