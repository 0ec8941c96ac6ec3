// Avatar pictures are taken by their signature, never by the name or type an upload claims.

#include "service/api/avatar_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "service/api/call.h"

namespace tavrel::service {
namespace {

using namespace std::string_literals;

// Proves each accepted signature gives its type and everything else gives none.
TEST(AvatarImages, TypeComesFromTheSignature) {
  const struct {
    const char* what;
    std::string bytes;
    std::optional<std::string_view> type;
  } cases[] = {
      {"PNG", "\x89PNG\r\n\x1A\n rest"s, "image/png"},
      {"JPEG", "\xFF\xD8\xFF\xE0 rest"s, "image/jpeg"},
      {"WebP", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"RIFF that is not WebP (a WAV)", "RIFF\x10\0\0\0WAVEfmt "s, std::nullopt},
      {"GIF", "GIF89a\x01\0\x01\0"s, std::nullopt},
      {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"s, std::nullopt},
      {"text named like a picture", "just some text"s, std::nullopt},
      {"a PNG signature cut short", "\x89PNG\r\n"s, std::nullopt},
      {"WebP header cut short", "RIFF\x10\0\0\0WEB"s, std::nullopt},
      {"empty", ""s, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(avatarImageType(c.bytes), c.type) << c.what;
}

class AvatarFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("avatar-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

// Proves a stored picture reads back with its checked type, and removing it removes it.
TEST_F(AvatarFiles, StoresReadsAndRemoves) {
  const std::string png = "\x89PNG\r\n\x1A\n picture"s;
  const std::string name = storeAvatar(folder, png);
  EXPECT_TRUE(name.ends_with(".png")) << name;
  const auto stored = readAvatar(folder, name);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->contentType, "image/png");
  EXPECT_EQ(stored->bytes, png);
  removeAvatar(folder, name);
  EXPECT_FALSE(readAvatar(folder, name));
}

// Proves the refusals carry the codes the client maps, and that no name reaches another file.
TEST_F(AvatarFiles, RefusesWhatIsNotAnAcceptedPicture) {
  const auto codeOf = [&](const std::string& bytes) {
    try {
      storeAvatar(folder, bytes);
    } catch (const ApiError& error) {
      return std::pair{error.status(), error.detail().get<std::string>()};
    }
    return std::pair{200, std::string()};
  };
  EXPECT_EQ(codeOf("<svg/>"), std::pair(415, "unsupported_image_type"s));
  EXPECT_EQ(codeOf("\xFF\xD8\xFF"s + std::string(maxAvatarBytes, 'x')),
            std::pair(413, "avatar_too_large"s));

  std::filesystem::create_directories(folder / "avatars");
  for (const std::string name :
       {"../secret.png", "0123456789abcdef0123456789abcdef.svg", "x.png",
        "0123456789ABCDEF0123456789ABCDEF.png", "0123456789abcdef0123456789abcdef.png/.."}) {
    EXPECT_FALSE(readAvatar(folder, name)) << name;
  }
}

}  // namespace
}  // namespace tavrel::service
