/*
 * Checks the stage clock and the score readout, first as plain text formatting and then in a
 * running stage. The stage tests build a world, step it with chosen frame times, and read the
 * effects on the run state, the records and the effect source.
 */
#include "stage/NumberStatusManager.h"

#include "common/StageFixture.h"

namespace bh::test {

// Seconds are cut, not rounded, so 59.99 still shows 00:59, and a negative timer shows 00:00. The
// minutes keep their leading zero even with two digits.
TEST(NumberStatusManager, ClockText) {
  struct Case {
    float timer;
    const char* shown;
  } cases[] = {{125.3f, "02:05"}, {60.0f, "01:00"}, {59.99f, "00:59"}, {9.5f, "00:09"}, {0.4f, "00:00"}, {-0.2f, "00:00"}, {610.0f, "010:10"}};
  for (const auto& c : cases) EXPECT_EQ(NumberStatusManager::FormatClock(c.timer), c.shown) << c.timer;
}

TEST(NumberStatusManager, ScoreText) {
  struct Case {
    int points;
    const char* shown;
  } cases[] = {{0, "000000"}, {7, "000007"}, {50, "000050"}, {99999, "099999"}, {100000, "100000"}, {123456, "123456"}, {1234567, "1234567"}};
  for (const auto& c : cases) EXPECT_EQ(NumberStatusManager::FormatScore(c.points), c.shown) << c.points;
}

class StageClock : public StageTest {};

TEST_F(StageClock, ScoreCountsCoinsGemsAndBonuses) {
  BuildStage();
  Step();
  pc->coin = 3;
  pc->gem = 2;
  score->otherBouns = 25;
  Step();
  EXPECT_EQ(score->totalPoint, 3 * 50 + 2 * 100 + 25);
  EXPECT_EQ(clock->totalScore(), score->totalPoint);
}

TEST_F(StageClock, CountsDownAndStandsStillWhilePaused) {
  BuildStage({.timer = 10.0f});
  Step(30, 0.1f);
  EXPECT_NEAR(clock->timer, 7.0f, 1e-3f);
  EXPECT_EQ(clock->GetClearTime(), 3);
  pc->isPose = true;
  Step(10, 0.1f);
  EXPECT_NEAR(clock->timer, 7.0f, 1e-3f);
}

// The limit strikes once the timer drops below 1, where the text already reads 00:00. Frames of
// 0.1 s bring it from about 1.23 to 0.93; striking one frame later would give 0.83 and fail the
// lower bound.
TEST_F(StageClock, TimeLimitKillsOnceOnTheFirstZeroFrame) {
  BuildStage({.timer = 1.25f});
  Step();  // Start
  float firstZero = -1.0f;
  int frames = 0;
  while (frames++ < 20 && !clock->timeUp) {
    Step(1, 0.1f);
    if (clock->timeUp) firstZero = clock->timer;
  }
  ASSERT_TRUE(clock->timeUp);
  EXPECT_LT(firstZero, 1.0f);
  EXPECT_GT(firstZero, 0.85f);  // the very first frame showing 0:00
  EXPECT_TRUE(pc->isDeath);
  EXPECT_FALSE(pc->isGoal);
  // Further 0:00 frames do not kill again.
  pc->isDeath = false;
  pc->isPose = false;
  Step(3, 0.1f);
  EXPECT_FALSE(pc->isDeath);
}

TEST_F(StageClock, NoLimitEndsAsGoalWithoutClearReport) {
  BuildStage({.timer = 1.1f, .notLimit = true});
  Step(5);  // set-up fills energy
  ASSERT_TRUE(pc->setUpDone());
  Step(10, 0.1f);
  EXPECT_TRUE(clock->timeUp);
  EXPECT_TRUE(pc->isGoal);
  EXPECT_TRUE(records->stars.empty());
}

TEST_F(StageClock, WarningBeepsThreeTimes) {
  BuildStage({.timer = 10.0f});
  clock->midTime = 9.5f;
  Step();
  int beeps = 0;
  // Count each new start of the time-up clip on the effect source.
  AudioSource* se = sound->effectSource();
  for (int i = 0; i < 40; ++i) {
    Step(1, 0.05f);
    if (se->clip.path == "sound/beep") {
      ++beeps;
      // Emptying the path makes only a newly set clip count; a beep left on the source would
      // otherwise count in every frame.
      se->clip.path.clear();
    }
  }
  EXPECT_TRUE(clock->sound);
  EXPECT_EQ(beeps, 3);
}

}  // namespace bh::test
