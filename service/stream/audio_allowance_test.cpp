#include "service/stream/audio_allowance.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrel::service {
namespace {

using namespace std::chrono_literals;
using Clock = AudioAllowance::Clock;

constexpr std::int64_t rate = recognition::sampleRate;
constexpr std::int64_t full = AudioAllowance::defaultCapacity;
const Clock::time_point opened{};

TEST(AudioAllowanceTest, GrantsFrameByFrame) {
  struct Step {
    std::chrono::nanoseconds at;  // since the meeting opened
    std::int64_t wanted;
    std::int64_t granted;
    bool dropsBegin;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"ten held-back minutes at once: a minute and the slack, one warning",
       {{0ns, 60 * rate, 60 * rate, false},
        {0ns, 60 * rate, full - 60 * rate, true},
        {0ns, 60 * rate, 0, false},
        {1ms, 60 * rate, 16, false},
        {2ms, 60 * rate, 16, false}}},
      {"a long idle, then a minute of held audio",
       {{0ns, 10 * rate, 10 * rate, false},
        {10min, 60 * rate, 60 * rate, false},
        {10min, 60 * rate, full - 60 * rate, true}}},
      {"idle time beyond the capacity is not saved up",
       {{0ns, full, full, false}, {1h, 2 * full, full, true}, {1h, 1, 0, false}}},
      {"a whole frame ends a run of drops; the next run warns again",
       {{0ns, full + 1, full, true},
        {60ms, 960, 960, false},
        {60ms, 960, 0, true},
        {120ms, 960, 960, false}}},
      {"parts of a sample's time add up",
       {{0ns, full, full, false},
        {100us, 2, 1, true},  // 1.6 samples' time: one sample, 0.6 kept
        {125us, 1, 1, false},
        {130us, 1, 0, true}}},
      {"nothing wanted, nothing dropped", {{0ns, 0, 0, false}, {0ns, full, full, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioAllowance allowance(opened);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const AudioGrant grant = allowance.take(step.wanted, opened + step.at);
      EXPECT_EQ(grant.samples, step.granted) << "step " << i;
      EXPECT_EQ(grant.dropsBegin, step.dropsBegin) << "step " << i;
    }
  }
}

// Long feeds, frame by frame, after a first frame of held-back audio: a client in real time (on
// time or with its frames bunched by the network) loses nothing, one that runs fast is held to
// real time plus the capacity and warned once.
TEST(AudioAllowanceTest, LongFeeds) {
  const struct {
    const char* what;
    std::int64_t heldBack;
    std::int64_t frameSamples;
    std::chrono::nanoseconds interval;
    // Every other frame comes this much late, the next one on time.
    std::chrono::nanoseconds jitter;
    int frames;
    bool keepsAll;
  } cases[] = {
      {"an hour in real time", 0, 960, 60ms, 0ns, 60'000, true},
      {"a held-back minute, then an hour bunched in pairs", 60 * rate, 960, 60ms, 59ms, 60'000,
       true},
      {"a held-back minute, then an hour of 16 ms frames", 60 * rate, 256, 16ms, 0ns, 225'000,
       true},
      {"twenty minutes ten percent fast", 0, 1056, 60ms, 0ns, 20'000, false},
      {"a held-back minute, then ten percent fast", 60 * rate, 1056, 60ms, 0ns, 20'000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioAllowance allowance(opened);
    std::int64_t granted = allowance.take(c.heldBack, opened).samples;
    int warnings = 0;
    Clock::time_point last = opened;
    for (int i = 0; i < c.frames; ++i) {
      last = opened + i * c.interval + (i % 2 == 1 ? c.jitter : 0ns);
      const AudioGrant grant = allowance.take(c.frameSamples, last);
      granted += grant.samples;
      warnings += grant.dropsBegin ? 1 : 0;
    }
    if (c.keepsAll) {
      EXPECT_EQ(granted, c.heldBack + c.frameSamples * c.frames);
      EXPECT_EQ(warnings, 0);
    } else {
      const std::int64_t earned = (last - opened) * rate / 1s;
      EXPECT_EQ(granted, full + earned);
      EXPECT_EQ(warnings, 1);
    }
  }
}

}  // namespace
}  // namespace tavrel::service
