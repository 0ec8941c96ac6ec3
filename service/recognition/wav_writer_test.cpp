#include "service/recognition/wav_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "service/recognition/testing/wav_reader.h"

namespace tavrel::recognition {
namespace {

using ::testing::HasSubstr;
using testing::readWav;

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t little(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value |= uint32_t{static_cast<unsigned char>(bytes.at(at + i))} << (8 * i);
  }
  return value;
}

std::vector<int16_t> ramp(size_t count, int16_t from) {
  std::vector<int16_t> samples(count);
  std::iota(samples.begin(), samples.end(), from);
  return samples;
}

class WavWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) /
             ("wav_writer_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

TEST_F(WavWriterTest, NewFileHasTheHeaderOfSixteenKilohertzMonoPcm) {
  const auto path = folder / "empty.wav";
  WavWriter(path).close();

  const std::string bytes = fileBytes(path);
  ASSERT_EQ(bytes.size(), 44U);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(little(bytes, 4, 4), 36U);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(little(bytes, 16, 4), 16U);     // format chunk size
  EXPECT_EQ(little(bytes, 20, 2), 1U);      // PCM
  EXPECT_EQ(little(bytes, 22, 2), 1U);      // channels
  EXPECT_EQ(little(bytes, 24, 4), 16000U);  // rate
  EXPECT_EQ(little(bytes, 28, 4), 32000U);  // bytes per second
  EXPECT_EQ(little(bytes, 32, 2), 2U);      // block align
  EXPECT_EQ(little(bytes, 34, 2), 16U);     // bits
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(little(bytes, 40, 4), 0U);
}

TEST_F(WavWriterTest, EachFlushLeavesAReadableFileWhileWritingGoesOn) {
  const auto path = folder / "meeting.wav";
  WavWriter writer(path);
  std::vector<int16_t> written;
  for (const auto& piece : {ramp(960, -500), ramp(7, 100), ramp(1, -32768), ramp(3000, 0)}) {
    writer.append(piece);
    written.insert(written.end(), piece.begin(), piece.end());
    writer.flush();
    EXPECT_EQ(readWav(path), written);
    EXPECT_EQ(little(fileBytes(path), 40, 4), written.size() * 2);
  }
  EXPECT_EQ(writer.samples(), static_cast<int64_t>(written.size()));
}

TEST_F(WavWriterTest, ReopeningAppendsAfterTheSamplesAlreadyThere) {
  const auto path = folder / "resumed.wav";
  const auto first = ramp(1000, 0);
  const auto second = ramp(500, 2000);
  WavWriter(path).append(first);  // closed by its destructor

  WavWriter writer(path);
  EXPECT_EQ(writer.samples(), 1000);
  writer.append(second);
  writer.close();

  auto expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(readWav(path), expected);
}

TEST_F(WavWriterTest, ReopeningAfterACrashCountsSamplesPastStaleSizesAndDropsAHalfSample) {
  const auto path = folder / "crashed.wav";
  const auto flushed = ramp(100, 0);
  const auto unflushedSizes = ramp(50, 100);
  WavWriter(path).append(flushed);
  {
    // Samples reached the disk but the header was never updated; the last one is torn.
    std::ofstream raw(path, std::ios::binary | std::ios::app);
    raw.write(reinterpret_cast<const char*>(unflushedSizes.data()), 100);
    raw.put('\x7f');
  }
  ASSERT_EQ(little(fileBytes(path), 40, 4), 200U);

  WavWriter writer(path);
  writer.close();

  auto expected = flushed;
  expected.insert(expected.end(), unflushedSizes.begin(), unflushedSizes.end());
  EXPECT_EQ(writer.samples(), 150);
  EXPECT_EQ(readWav(path), expected);
  EXPECT_EQ(fileBytes(path).size(), 44U + 300U);
}

TEST_F(WavWriterTest, FilesItCannotWriteGiveErrorsNamingThem) {
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::string contents;  // written first when not empty
    const char* why;
  };
  const Case cases[] = {
      {"missing folder", folder / "no" / "such" / "folder.wav", "", "No such file or directory"},
      {"a folder", folder, "", "Is a directory"},
      {"not a WAV file", folder / "notes.wav", "meeting notes, not audio\n", "not a 16 kHz"},
      {"a torn header", folder / "torn.wav", "RIFF\x24", "not a 16 kHz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.contents.empty()) {
      std::ofstream(c.path, std::ios::binary) << c.contents;
    }
    try {
      WavWriter writer(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.path.string()));
      EXPECT_THAT(error.what(), HasSubstr(c.why));
    }
  }
}

TEST_F(WavWriterTest, AppendingAfterCloseIsAnError) {
  WavWriter writer(folder / "closed.wav");
  writer.close();
  EXPECT_THROW(writer.append(ramp(1, 0)), std::runtime_error);
}

}  // namespace
}  // namespace tavrel::recognition
