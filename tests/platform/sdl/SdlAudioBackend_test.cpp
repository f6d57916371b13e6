/*
 * Checks the low-pass filter as plain arithmetic on sample buffers, then the event and frame
 * handling without sound hardware. Events start and stop named voices, Mix applies each frame's
 * voice settings, and ChannelOf gives -1 while a name has no channel. SDL picks its driver from
 * the environment, so the variable is set before open and removed at the end.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/TestWorld.h"

namespace bh {
namespace {

// Mean square of the samples from the given index on, which must lie below the size. Callers pass
// 500, about 11 ms at 44100 Hz, to leave out the filter's settling.
double Energy(const std::vector<std::int16_t>& s, std::size_t from) {
  double e = 0;
  for (std::size_t i = from; i < s.size(); ++i) e += static_cast<double>(s[i]) * s[i];
  return e / static_cast<double>(s.size() - from);
}

TEST(SdlAudioBackend, LowPassCutsHighFrequenciesAndKeepsLowOnes) {
  constexpr int RATE = 44100, N = 4410;
  auto tone = [&](double hz) {
    std::vector<std::int16_t> s(N);
    for (int i = 0; i < N; ++i) s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * i / RATE));
    return s;
  };
  auto high = tone(8000), low = tone(100);
  const double highBefore = Energy(high, 500), lowBefore = Energy(low, 500);
  float state[1] = {0};
  SdlAudioBackend::ApplyLowPass(high.data(), N, 1, 500.0f, RATE, state);
  // The filter's memory lives here between calls; without clearing it the low tone would start
  // from the high one's last value.
  state[0] = 0;
  SdlAudioBackend::ApplyLowPass(low.data(), N, 1, 500.0f, RATE, state);
  // Energy goes with the square of the amplitude, so 0.01 leaves less than a tenth of the tone's
  // height.
  EXPECT_LT(Energy(high, 500), highBefore * 0.01);
  EXPECT_GT(Energy(low, 500), lowBefore * 0.8);
}

TEST(SdlAudioBackend, PlaysStopsAndFiltersThroughTheDiskDriver) {
  test::TempDir dir;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir.path() / "mix.raw").c_str(), 1);
  SdlAudioBackend audio;
  ASSERT_TRUE(audio.open());
  audio.OnEvent({0, AudioEventKind::Play, "Music", "sound/coin_pickup", 0.8f, true});
  const int ch = audio.ChannelOf("Music");
  ASSERT_GE(ch, 0);
  EXPECT_FALSE(audio.ChannelLowPass(ch));
  AudioFrame f;
  f.voices.push_back({"Music", "sound/coin_pickup", 0.0f, 0.8f, false, true, 600.0f});
  audio.Mix(f);
  EXPECT_TRUE(audio.ChannelLowPass(ch));
  // The filter follows the latest frame's voice, so clearing the flag turns it off without a new
  // Play.
  f.voices[0].lowPass = false;
  audio.Mix(f);
  EXPECT_FALSE(audio.ChannelLowPass(ch));
  audio.OnEvent({1, AudioEventKind::Stop, "Music", "", 1.0f, false});
  EXPECT_EQ(audio.ChannelOf("Music"), -1);
  // A clip that does not exist is logged and skipped.
  audio.OnEvent({2, AudioEventKind::PlayOneShot, "Fx", "sound/no_such_clip", 1.0f, false});
  EXPECT_EQ(audio.ChannelOf("Fx"), -1);
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioBackend, NoDeviceMeansSilenceNotFailure) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioBackend audio;
  EXPECT_FALSE(audio.open());
  audio.OnEvent({0, AudioEventKind::Play, "Music", "sound/coin_pickup", 1.0f, true});
  audio.Mix({});
  EXPECT_EQ(audio.ChannelOf("Music"), -1);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace bh
