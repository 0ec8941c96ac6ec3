#pragma once
// The one audio format the service takes in, decodes and stores.

namespace tavrel::recognition {

/// Samples per second of meeting audio: mono, signed 16-bit.
inline constexpr int sampleRate = 16000;

}  // namespace tavrel::recognition
