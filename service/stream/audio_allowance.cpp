#include "service/stream/audio_allowance.h"

#include <algorithm>

namespace tavrel::service {
namespace {

// One sample's wall-clock time: exactly 62,500 ns at 16 kHz, so no rounding drifts.
constexpr auto sampleTime =
    std::chrono::nanoseconds(std::chrono::seconds(1)) / recognition::sampleRate;
static_assert(sampleTime * recognition::sampleRate == std::chrono::seconds(1));

}  // namespace

AudioAllowance::AudioAllowance(Clock::time_point start, std::int64_t capacity)
    : capacity(capacity), available(capacity), countedUntil(start) {}

AudioGrant AudioAllowance::take(std::int64_t wanted, Clock::time_point now) {
  refill(now);
  AudioGrant grant;
  grant.samples = std::clamp<std::int64_t>(wanted, 0, available);
  available -= grant.samples;
  const bool drops = grant.samples < wanted;
  grant.dropsBegin = drops && !dropping;
  dropping = drops;
  return grant;
}

void AudioAllowance::refill(Clock::time_point now) {
  if (now <= countedUntil) return;
  const std::int64_t earned = (now - countedUntil) / sampleTime;
  if (available + earned >= capacity) {
    available = capacity;
    countedUntil = now;
    return;
  }
  available += earned;
  countedUntil += earned * sampleTime;
}

}  // namespace tavrel::service
