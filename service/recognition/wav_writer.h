#pragma once
// A meeting's audio on disk: a 16 kHz mono 16-bit PCM WAV file that grows as frames arrive and
// stays readable up to its last flush, even if the service dies.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

namespace tavrel::recognition {

/// Appends audio to a WAV file, keeping its header's sizes right at every flush; one thread at a
/// time.
class WavWriter {
 public:
  /// Opens `path` to append: continues a WAV file this writer made, or creates a new one.
  /// Throws std::runtime_error naming the file when it cannot be opened, read or written.
  explicit WavWriter(std::filesystem::path path);
  /// Closes the file; an error at that point is logged, since it cannot be thrown.
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Adds samples at the end (buffered until the next flush); throws std::runtime_error.
  void append(std::span<const int16_t> samples);
  /// Writes what is buffered and the header's sizes; throws std::runtime_error.
  void flush();
  /// Flushes and closes the file; throws std::runtime_error. Later calls do nothing.
  void close();
  /// Samples in the file, counting those not yet flushed.
  int64_t samples() const { return sampleCount; }

 private:
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  [[noreturn]] void fail(const char* doing) const;
  void resume(uintmax_t existingBytes);
  void writeHeader();

  std::filesystem::path path;
  std::unique_ptr<std::FILE, CloseFile> file;
  int64_t sampleCount = 0;
};

}  // namespace tavrel::recognition
