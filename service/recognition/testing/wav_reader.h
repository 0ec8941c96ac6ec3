#pragma once
// Reads back 16 kHz mono 16-bit WAV files, as the fixture and WavWriter make them.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavrel::recognition::testing {

/// The samples of a 16 kHz mono 16-bit PCM WAV file, as far as its data chunk's size says;
/// throws std::runtime_error for anything else.
std::vector<int16_t> readWav(const std::filesystem::path& path);

}  // namespace tavrel::recognition::testing
