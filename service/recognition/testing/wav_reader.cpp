#include "service/recognition/testing/wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tavrel::recognition::testing {
namespace {

uint32_t little(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value |= uint32_t{static_cast<unsigned char>(bytes.at(at + i))} << (8 * i);
  }
  return value;
}

}  // namespace

std::vector<int16_t> readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot open " + path.string());
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  auto bad = [&](const std::string& why) {
    return std::runtime_error(path.string() + " is not a 16 kHz mono 16-bit WAV file: " + why);
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    throw bad("no RIFF/WAVE header");
  }
  if (little(bytes, 4, 4) != bytes.size() - 8) {
    throw bad("the RIFF size is not the file's");
  }
  bool formatSeen = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = little(bytes, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      throw bad("chunk " + id + " runs past the end");
    }
    if (id == "fmt ") {
      formatSeen = size >= 16 && little(bytes, body, 2) == 1 && little(bytes, body + 2, 2) == 1 &&
                   little(bytes, body + 4, 4) == 16000 && little(bytes, body + 14, 2) == 16;
      if (!formatSeen) {
        throw bad("another sample format");
      }
    } else if (id == "data") {
      if (!formatSeen) {
        throw bad("data before the format");
      }
      std::vector<int16_t> samples(size / 2);
      std::memcpy(samples.data(), bytes.data() + body, samples.size() * 2);
      return samples;
    }
    at = body + size + size % 2;
  }
  throw bad("no data chunk");
}

}  // namespace tavrel::recognition::testing
