#pragma once
// Avatar pictures: accepted only when their first bytes show a PNG, JPEG or WebP image (whatever
// name or type the upload claims), stored under a generated name in the data folder, and read
// back by that name. The name is unguessable, so an <img> can load a picture without the bearer
// token and no one can walk through other users' files.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::service {

/// Largest picture accepted.
inline constexpr std::size_t maxAvatarBytes = 5 * 1024 * 1024;

/// "image/png", "image/jpeg" or "image/webp" by the image's signature; none for anything else
/// (an SVG, a GIF, text with an image's file name).
std::optional<std::string_view> avatarImageType(std::string_view bytes);

/// Checks and stores a picture; returns its stored name. Throws ApiError 413 "avatar_too_large"
/// or 415 "unsupported_image_type".
std::string storeAvatar(const std::filesystem::path& dataFolder, std::string_view bytes);

/// Removes a stored picture; names this module did not make are left alone.
void removeAvatar(const std::filesystem::path& dataFolder, const std::string& storedName);

/// A stored picture's bytes and type; none for a name this module did not make or a file gone.
struct StoredAvatar {
  std::string contentType;
  std::string bytes;
};
std::optional<StoredAvatar> readAvatar(const std::filesystem::path& dataFolder,
                                       const std::string& storedName);

}  // namespace tavrel::service
