#include "service/recognition/wav_writer.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/log.h"
#include "service/recognition/audio_format.h"

namespace tavrel::recognition {
namespace {

static_assert(std::endian::native == std::endian::little,
              "samples are written as they sit in memory, and WAV is little-endian");

constexpr size_t headerBytes = 44;
// RIFF sizes are 32-bit: about 37 hours of meeting audio.
constexpr int64_t maxDataBytes = 0xFFFFFFFFLL - (headerBytes - 8);

using Header = std::array<unsigned char, headerBytes>;

void put(Header& header, size_t at, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) {
    header[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

Header makeHeader(int64_t dataBytes) {
  Header header{};
  std::memcpy(header.data(), "RIFF", 4);
  put(header, 4, static_cast<uint32_t>(dataBytes + headerBytes - 8), 4);
  std::memcpy(header.data() + 8, "WAVEfmt ", 8);
  put(header, 16, 16, 4);              // format chunk size
  put(header, 20, 1, 2);               // PCM
  put(header, 22, 1, 2);               // mono
  put(header, 24, sampleRate, 4);      // samples per second
  put(header, 28, sampleRate * 2, 4);  // bytes per second
  put(header, 32, 2, 2);               // bytes per sample
  put(header, 34, 16, 2);              // bits per sample
  std::memcpy(header.data() + 36, "data", 4);
  put(header, 40, static_cast<uint32_t>(dataBytes), 4);
  return header;
}

// Whether `header` has the layout this writer makes, whatever its sizes say.
bool sameLayout(const Header& header) {
  const Header expected = makeHeader(0);
  auto same = [&](size_t from, size_t to) {
    return std::memcmp(header.data() + from, expected.data() + from, to - from) == 0;
  };
  return same(0, 4) && same(8, 40);
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path path) : path(std::move(path)) {
  std::error_code error;
  const auto existing = std::filesystem::file_size(this->path, error);
  if (!error && existing > 0) {
    resume(existing);
    return;
  }
  file.reset(std::fopen(this->path.c_str(), "wb+"));
  if (!file) {
    fail("create");
  }
  flush();
}

WavWriter::~WavWriter() {
  try {
    close();
  } catch (const std::exception& error) {
    logLine(error.what());
  }
}

void WavWriter::append(std::span<const int16_t> samples) {
  if (!file) {
    throw std::runtime_error("cannot append to " + path.string() + ": it is closed");
  }
  const auto count = static_cast<int64_t>(samples.size());
  if ((sampleCount + count) * 2 > maxDataBytes) {
    throw std::runtime_error("cannot append to " + path.string() + ": a WAV file holds 4 GiB");
  }
  if (std::fwrite(samples.data(), sizeof(int16_t), samples.size(), file.get()) != samples.size()) {
    fail("write");
  }
  sampleCount += count;
}

void WavWriter::flush() {
  if (!file) {
    return;
  }
  // Samples first, so that the sizes never claim audio that is not in the file.
  const Header header = makeHeader(sampleCount * 2);
  if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file.get()) != header.size() ||
      std::fseek(file.get(), 0, SEEK_END) != 0 || std::fflush(file.get()) != 0) {
    fail("write");
  }
}

void WavWriter::close() {
  if (!file) {
    return;
  }
  flush();
  if (std::fclose(file.release()) != 0) {
    fail("close");
  }
}

void WavWriter::resume(uintmax_t existingBytes) {
  file.reset(std::fopen(path.c_str(), "rb+"));
  if (!file) {
    fail("open");
  }
  Header header{};
  if (existingBytes < headerBytes ||
      std::fread(header.data(), 1, header.size(), file.get()) != header.size() ||
      !sameLayout(header)) {
    throw std::runtime_error("cannot append to " + path.string() +
                             ": it is not a 16 kHz mono 16-bit WAV file made by this service");
  }
  // Trust the file's length over the header: a crash may have left the sizes behind the samples.
  // A torn half sample at the end is cut off.
  sampleCount = static_cast<int64_t>((existingBytes - headerBytes) / 2);
  if ((existingBytes - headerBytes) % 2 != 0) {
    std::filesystem::resize_file(path, headerBytes + sampleCount * 2);
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) {
    fail("seek in");
  }
}

void WavWriter::fail(const char* doing) const {
  throw std::runtime_error(std::string("cannot ") + doing + " " + path.string() + ": " +
                           std::strerror(errno));
}

}  // namespace tavrel::recognition
