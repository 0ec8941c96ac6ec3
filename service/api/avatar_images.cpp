#include "service/api/avatar_images.h"

#include <array>
#include <fstream>
#include <iterator>

#include "service/api/call.h"
#include "service/storage/database.h"

namespace tavrel::service {

namespace {

struct ImageKind {
  std::string_view type;
  std::string_view extension;
};

constexpr std::array<ImageKind, 3> kinds{{
    {"image/png", ".png"},
    {"image/jpeg", ".jpg"},
    {"image/webp", ".webp"},
}};

std::filesystem::path avatarFolder(const std::filesystem::path& dataFolder) {
  return dataFolder / "avatars";
}

// The kind a stored name ends with, when the rest is a generated id (32 lower-case hex digits).
const ImageKind* kindOfStoredName(std::string_view name) {
  constexpr std::size_t idLength = 32;
  if (name.size() <= idLength) return nullptr;
  for (std::size_t i = 0; i < idLength; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return nullptr;
  }
  for (const auto& kind : kinds) {
    if (name.substr(idLength) == kind.extension) return &kind;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string_view> avatarImageType(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\x89PNG\r\n\x1A\n"sv)) return kinds[0].type;
  if (bytes.starts_with("\xFF\xD8\xFF"sv)) return kinds[1].type;
  if (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv) {
    return kinds[2].type;
  }
  return std::nullopt;
}

std::string storeAvatar(const std::filesystem::path& dataFolder, std::string_view bytes) {
  if (bytes.size() > maxAvatarBytes) throw ApiError(413, "avatar_too_large");
  const auto type = avatarImageType(bytes);
  if (!type) throw ApiError(415, "unsupported_image_type");
  std::string_view extension;
  for (const auto& kind : kinds) {
    if (kind.type == *type) extension = kind.extension;
  }
  const auto folder = avatarFolder(dataFolder);
  std::filesystem::create_directories(folder);
  const std::string name = newId() + std::string(extension);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + (folder / name).string());
  return name;
}

void removeAvatar(const std::filesystem::path& dataFolder, const std::string& storedName) {
  if (!kindOfStoredName(storedName)) return;
  std::error_code ignored;
  std::filesystem::remove(avatarFolder(dataFolder) / storedName, ignored);
}

std::optional<StoredAvatar> readAvatar(const std::filesystem::path& dataFolder,
                                       const std::string& storedName) {
  const ImageKind* kind = kindOfStoredName(storedName);
  if (!kind) return std::nullopt;
  std::ifstream in(avatarFolder(dataFolder) / storedName, std::ios::binary);
  if (!in) return std::nullopt;
  return StoredAvatar{std::string(kind->type), std::string(std::istreambuf_iterator<char>(in), {})};
}

}  // namespace tavrel::service
