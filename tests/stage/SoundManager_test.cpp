/*
 * Drives the sound player through the run-state flags and direct calls, then reads the clip,
 * volume and filter left on its sources.
 */
#include "stage/SoundManager.h"

#include "common/StageFixture.h"

namespace bh::test {

class StageSound : public StageTest {};

TEST_F(StageSound, DucksMusicWhileAimingOrFlying) {
  BuildStage();
  Step();
  AudioSource* music = sound->musicSource();
  ASSERT_TRUE(music && sound->filter());
  EXPECT_FALSE(sound->filter()->enabled());
  // Each flag is raised alone, so either one must be enough to duck the music, and lowering it
  // must restore full volume.
  for (bool* flag : {&pc->isRocketReady, &pc->isRocket}) {
    *flag = true;
    Step();
    EXPECT_TRUE(sound->filter()->enabled());
    EXPECT_EQ(music->volume, 0.6f);
    *flag = false;
    Step();
    EXPECT_FALSE(sound->filter()->enabled());
    EXPECT_EQ(music->volume, 1.0f);
  }
}

TEST_F(StageSound, AimingSoundOncePerStart) {
  BuildStage();
  Step();
  AudioSource* se = sound->effectSource();
  int starts = 0;
  auto frame = [&](bool aiming) {
    pc->isRocketReady = aiming;
    Step();
    if (se->clip.path == "sound/rocket_ready") ++starts;
    // Clearing the path lets the next frame tell a new start from a clip that is still set.
    se->clip.path.clear();
  };
  for (int i = 0; i < 5; ++i) frame(true);
  EXPECT_EQ(starts, 1);
  frame(false);
  frame(true);
  frame(true);
  EXPECT_EQ(starts, 2);
}

TEST_F(StageSound, EffectsSetClipAndVolume) {
  BuildStage();
  Step();
  AudioSource* se = sound->effectSource();
  sound->CoinPickup();
  EXPECT_EQ(se->clip.path, "sound/coin");
  EXPECT_EQ(se->volume, 0.5f);
  // Both effects share one source, so each call must set its own volume.
  sound->ItemPickup();
  EXPECT_EQ(se->clip.path, "sound/item");
  EXPECT_EQ(se->volume, 0.8f);
}

}  // namespace bh::test
