#include "service/meetings/document_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "service/storage/database.h"

namespace tavrel::service {

namespace {

constexpr const char* suffix = ".bin";

bool generatedName(const std::string& name) {
  const std::string id = newId();
  if (name.size() != id.size() + std::string_view(suffix).size()) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return name.ends_with(suffix);
}

std::filesystem::path storedPath(const std::filesystem::path& dataFolder,
                                 const std::string& storedName) {
  if (!generatedName(storedName)) {
    throw std::invalid_argument("not a stored document name: " + storedName);
  }
  return documentFolder(dataFolder) / storedName;
}

}  // namespace

std::filesystem::path documentFolder(const std::filesystem::path& dataFolder) {
  return dataFolder / "meeting-documents";
}

std::string storeDocumentFile(const std::filesystem::path& dataFolder, std::string_view bytes) {
  if (bytes.size() > maxDocumentBytes) throw std::invalid_argument("document_too_large");
  const auto folder = documentFolder(dataFolder);
  std::filesystem::create_directories(folder);
  const std::string name = newId() + suffix;
  std::ofstream out(folder / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + (folder / name).string());
  return name;
}

std::string readDocumentFile(const std::filesystem::path& dataFolder,
                             const std::string& storedName) {
  std::ifstream in(storedPath(dataFolder, storedName), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + storedName);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void removeDocumentFile(const std::filesystem::path& dataFolder, const std::string& storedName) {
  std::filesystem::remove(storedPath(dataFolder, storedName));
}

}  // namespace tavrel::service
