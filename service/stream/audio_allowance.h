#pragma once
// How much of its owner's audio a live meeting takes: what the wall clock has run since the
// meeting opened, plus the minute the client holds back while its connection is down and a few
// seconds for network jitter. Audio sent faster than that would only queue for decoding.

#include <chrono>
#include <cstdint>

#include "service/recognition/audio_format.h"

namespace tavrel::service {

/// What `AudioAllowance::take` grants of one frame.
struct AudioGrant {
  /// How many of the frame's first samples the meeting takes; the rest is dropped.
  std::int64_t samples = 0;
  /// This frame starts a run of dropped audio: the owner should hear of it, once for the run.
  bool dropsBegin = false;
};

/// A token bucket counted in samples, filled at the sample rate of wall-clock time up to
/// `capacity`; it starts full. Not thread-safe: the meeting's lock guards it.
class AudioAllowance {
 public:
  using Clock = std::chrono::steady_clock;

  /// A minute of held-back audio and five seconds of slack.
  static constexpr std::int64_t defaultCapacity = 65 * recognition::sampleRate;

  explicit AudioAllowance(Clock::time_point start, std::int64_t capacity = defaultCapacity);

  /// Takes up to `wanted` samples arriving at `now`.
  AudioGrant take(std::int64_t wanted, Clock::time_point now);

 private:
  void refill(Clock::time_point now);

  std::int64_t capacity;
  std::int64_t available;
  /// The wall-clock time `available` was counted up to; a part of a sample's time stays unspent.
  Clock::time_point countedUntil;
  bool dropping = false;
};

}  // namespace tavrel::service
