/*
 * Tests the lives counter: lives earned while the game was closed, the running countdown,
 * spending, healing and restarts. The state lies in two places, the life count in the player
 * record and, in the preferences, a reference time with the seconds left at that time. A new
 * counter works from both in its first frame, so a test sets record, preferences and clock before
 * it calls Counter(). Launch may be called again within a test; the device data carries over, the
 * world does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "localization/ContentFolderTextSource.h"
#include "app/SubsystemRegistry.h"
#include "common/TestWorld.h"
#include "economy/LivesCountManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LocalClock.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

class LivesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Log::SetEchoLevel(LogLevel::Error);
  }
  /// A fresh application run on the same device data, the clock reading `now`.
  void Launch(LocalDateTime now) {
    MakeWorld();
    world().services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    clock_ = std::make_shared<SettableLocalClock>(now);
    world().services().Set<ILocalClock>(clock_);
    // The text source and the clock are installed by now, so the game starts on the test's time
    // and not on the machine's.
    PrepareGameForDirectRun(world());
    ASSERT_TRUE(DatabaseManager::Instance && DatabaseManager::Instance->playerData);
  }
  /// Places a counter with its labels and runs its start and first frames.
  LivesCountManager& Counter() {
    GameObject& g = world().CreateObject("Lives");
    lives_ = &world().CreateObject("LivesText").AddComponent<Text>();
    time_ = &world().CreateObject("TimeText").AddComponent<Text>();
    group_ = &world().CreateObject("TimeGroup");
    auto& c = g.AddComponent<LivesCountManager>();
    c.livesText.Reset(lives_);
    c.timeText.Reset(time_);
    c.timeGroup.Reset(group_);
    // The labels are wired before this frame, in which the counter starts, catches up and also
    // counts down once.
    Step(1);
    return c;
  }
  // Writes the reference as the counter would have left it: a local time split into fields and the
  // seconds then left. Without a year the key is deleted, since one stored by an earlier case
  // would otherwise remain.
  void StoreReference(LocalDateTime t, float left, bool withYear = true) {
    Prefs().SetInt("befMonth", t.month);
    Prefs().SetInt("befDay", t.day);
    Prefs().SetInt("befHour", t.hour);
    Prefs().SetInt("befMinute", t.minute);
    Prefs().SetInt("befSecond", t.second);
    if (withYear) Prefs().SetInt("befYear", t.year);
    else Prefs().DeleteKey("befYear");
    Prefs().SetFloat("befTime", left);
  }
  // A reference into the live record. Assigning to it changes memory only; SaveLife() is needed
  // for the value to outlast a restart.
  int& life() { return DatabaseManager::Instance->playerData->life; }

  std::shared_ptr<SettableLocalClock> clock_;
  // Owned by the world. Each Counter() call points these at its own labels, and they are invalid
  // once the world is reset.
  Text* lives_ = nullptr;
  Text* time_ = nullptr;
  GameObject* group_ = nullptr;
};

constexpr LocalDateTime NOON{2026, 6, 10, 12, 0, 0};

TEST_F(LivesTest, CatchUpCreditsTheLivesEarnedWhileClosed) {
  struct Case {
    const char* name;
    LocalDateTime reference;
    LocalDateTime now;
    float befTime;
    bool withYear;
    int lives;
    int expectLives;
    float expectLeft;  ///< seconds left after the catch-up (ignored when full)
  };
  // Time away first uses up the seconds left, then gives a life per 600 s. With 120 s left, 25 min
  // (1500 s) bring lives at 120, 720 and 1320 s: 7 becomes 10. With 300 s left, 599 s bring one
  // life and run 299 s into the next countdown, leaving 301. One hour is worth six lives, but 5
  // stops at 10. A clock behind the reference credits nothing and keeps the seconds left; a
  // yearless December reference read in January ends the same way.
  const Case cases[] = {
      {"closed 0 s", NOON, NOON, 300, true, 7, 7, 300},
      // 1 s left after the catch-up: the same first frame brings the life.
      {"closed 599 s", NOON, {2026, 6, 10, 12, 9, 59}, 600, true, 7, 8, 600},
      {"closed 598 s", NOON, {2026, 6, 10, 12, 9, 58}, 600, true, 7, 7, 2},
      {"closed 600 s", NOON, {2026, 6, 10, 12, 10, 0}, 600, true, 7, 8, 600},
      {"599 s past a part countdown", NOON, {2026, 6, 10, 12, 9, 59}, 300, true, 7, 8, 301},
      {"25 min with 120 s left", NOON, {2026, 6, 10, 12, 25, 0}, 120, true, 7, 10, 0},
      {"closed 1 h", NOON, {2026, 6, 10, 13, 0, 0}, 600, true, 5, 10, 0},
      {"closed 3 days", NOON, {2026, 6, 13, 12, 0, 0}, 600, true, 0, 10, 0},
      {"clock set back 1 h", NOON, {2026, 6, 10, 11, 0, 0}, 400, true, 7, 7, 400},
      {"clock set back a year", NOON, {2025, 6, 10, 12, 0, 0}, 400, true, 3, 3, 400},
      {"across the year end", {2026, 12, 31, 23, 55, 0}, {2027, 1, 1, 0, 5, 0}, 600, true, 7, 8, 600},
      {"across a 31-day month end", {2026, 1, 31, 23, 55, 0}, {2026, 2, 1, 0, 5, 0}, 600, true, 7, 8, 600},
      {"across a 30-day month end", {2026, 4, 30, 23, 55, 0}, {2026, 5, 1, 0, 5, 0}, 600, true, 7, 8, 600},
      {"yearless reference, same year", NOON, {2026, 6, 10, 12, 10, 0}, 600, false, 7, 8, 600},
      {"yearless reference across the year end", {2026, 12, 31, 23, 55, 0}, {2027, 1, 1, 0, 5, 0}, 200, false, 7, 7,
       200},
      {"no reference", NOON, NOON, 0, true, 7, 7, 600},
  };
  Launch(NOON);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Matched by the row's name, so renaming that row would give it a stored reference instead.
    const bool noReference = std::string(c.name) == "no reference";
    // Removing the month alone is enough for the counter to take the reference as absent and start
    // at 600 s.
    if (noReference) Prefs().DeleteKey("befMonth");
    else StoreReference(c.reference, c.befTime, c.withYear);
    // Set before the counter is made, because the catch-up happens in its first frame.
    clock_->Set(c.now);
    life() = c.lives;
    LivesCountManager& lc = Counter();
    ASSERT_TRUE(lc.setStart);
    EXPECT_EQ(life(), c.expectLives);
    EXPECT_EQ(lives_->text, std::to_string(c.expectLives));
    const bool full = c.expectLives == LivesCountManager::LIVES_MAX;
    EXPECT_EQ(lc.livesMax, full);
    EXPECT_EQ(group_->activeSelf(), !full);
    if (!full) {
      // The tolerance covers the frame that was counted off after the catch-up.
      EXPECT_NEAR(lc.nowTime, c.expectLeft, 0.05f);
    }
    // Full: no reference. Counting: the start's reading, with what was then left.
    EXPECT_EQ(Prefs().HasKey("befMonth"), !full);
    if (!full) {
      EXPECT_EQ(Prefs().GetInt("befMonth"), c.now.month);
      EXPECT_EQ(Prefs().GetInt("befDay"), c.now.day);
      EXPECT_EQ(Prefs().GetInt("befYear"), c.now.year);
      EXPECT_NEAR(Prefs().GetFloat("befTime"), c.expectLeft, 0.05f);
    }
    // All cases share one world. A counter left active would go on working on the same record and
    // preferences during the next case's frame.
    lc.gameObject().SetActive(false);
  }
}

TEST_F(LivesTest, CountdownAddsOneLifeEvery600SecondsAndNeverPassesTen) {
  Launch(NOON);
  Prefs().DeleteKey("befMonth");
  life() = 9;
  LivesCountManager& lc = Counter();
  EXPECT_FALSE(lc.livesMax);
  // One frame less than 60.5 s is still 60 whole seconds, hence 01:00. The label may have
  // localized words before the time, so only its end is compared.
  lc.nowTime = 60.5f;
  Step(1);
  EXPECT_THAT(time_->text, testing::EndsWith(" 01:00"));
  // The life is due once the whole seconds read 0, that is below 1 s left, and not when the
  // countdown reaches zero.
  lc.nowTime = 1.01f;
  Step(1);  // 0.99 s left: the clock reads 00:00 and the life comes
  EXPECT_EQ(life(), 10);
  EXPECT_TRUE(lc.livesMax);
  EXPECT_FALSE(group_->activeSelf());
  EXPECT_FALSE(Prefs().HasKey("befMonth"));
  // A heal above ten (or the recovery item's 11) shows and is held at ten.
  lc.healLives();
  EXPECT_EQ(life(), 11);
  Step(1);
  EXPECT_EQ(life(), 10);
  EXPECT_EQ(lives_->text, "10");
}

TEST_F(LivesTest, ALifeSpentFromFullStartsTheCountdown) {
  Launch(NOON);
  life() = 10;
  LivesCountManager& lc = Counter();
  ASSERT_TRUE(lc.livesMax);
  // Leaving the full state starts a countdown of 600 s and stores it at once, so it would survive
  // the game closing right after.
  lc.useLives();
  EXPECT_EQ(life(), 9);
  EXPECT_FALSE(lc.livesMax);
  EXPECT_TRUE(group_->activeSelf());
  EXPECT_FLOAT_EQ(lc.nowTime, 600.0f);
  EXPECT_EQ(Prefs().GetFloat("befTime"), 600.0f);
  Step(30);
  EXPECT_LT(lc.nowTime, 600.0f);
  // Fractions are cut off, not rounded: with 599.5 s left the label already reads 09:59.
  EXPECT_THAT(time_->text, testing::EndsWith(" 09:59"));
  // Spending below nine keeps the running countdown.
  const float left = lc.nowTime;
  lc.useLives();
  EXPECT_EQ(life(), 8);
  EXPECT_FLOAT_EQ(lc.nowTime, left);
  // No life left: nothing taken.
  life() = 0;
  lc.useLives();
  EXPECT_EQ(life(), 0);
}

TEST_F(LivesTest, ALifeTakenFromFullByAnotherWriterWaitsAWholeCountdown) {
  Launch(NOON);
  life() = 10;
  // Runs at ten lives, which leaves no reference in the preferences.
  Counter();
  // Changes the record without useLives(), so no countdown is started at this moment.
  life() = 9;  // a retry takes its life directly
  DatabaseManager::Instance->playerData->SaveLife();
  // These 30 s must not count: they would leave 570 s, while the expected value is a whole 600 s.
  clock_->Set({2026, 6, 10, 12, 0, 30});
  LivesCountManager& next = Counter();
  EXPECT_EQ(life(), 9);
  EXPECT_FALSE(next.livesMax);
  EXPECT_NEAR(next.nowTime, 600.0f, 0.05f);
}

TEST_F(LivesTest, CountdownSurvivesARestart) {
  Launch(NOON);
  Prefs().DeleteKey("befMonth");
  life() = 10;
  LivesCountManager& lc = Counter();
  lc.useLives();  // 9 lives, 600 s from 12:00:00
  world_.reset();
  // Closed for 25 min: two lives (the first at 12:10, the second at 12:20), 300 s left.
  Launch({2026, 6, 10, 12, 25, 0});
  EXPECT_EQ(life(), 9);  // the saved count came back with the record
  // Lowered to leave room for the two lives: 7 + 2 = 9 stays below ten, whereas 9 + 2 would be
  // held at ten and hide a wrong count. The 1500 s away are 2 x 600 with 300 s gone from the next
  // countdown, so 300 s are left.
  life() = 7;
  DatabaseManager::Instance->playerData->SaveLife();
  LivesCountManager& after = Counter();
  EXPECT_EQ(life(), 9);
  EXPECT_NEAR(after.nowTime, 300.0f, 0.05f);
  world_.reset();
  Launch({2026, 6, 10, 12, 25, 0});
  // No counter is made in this run, so the 9 comes from the record and shows that the catch-up
  // saved the lives it credited.
  EXPECT_EQ(life(), 9);
}

// The time takes the place of 00:00 in the text, with minutes and seconds padded to two digits; an
// empty text gives the time alone.
TEST_F(LivesTest, RemainingTimeText) {
  EXPECT_EQ(LivesCountManager::FormatRemaining("Next life in 00:00", 9, 5), "Next life in 09:05");
  EXPECT_EQ(LivesCountManager::FormatRemaining("", 12, 30), "12:30");
  EXPECT_EQ(LivesCountManager::FormatRemaining("00:00", 0, 0), "00:00");
}

}  // namespace bh::test
