/*
 * Checks what a stage clear saves and reports, when a clear time or score earns a ranking place,
 * and how the star, energy, invincible and boss-cancel timers run. The ranking decision is a
 * static call over lists built here; the other tests run on the sandbox stage, most with a
 * recording service whose calls and events are then read back. SetUpStage fixes stage number,
 * clock, score and missions before a clear. Ranking answers come back through the main loop, so
 * each clear is followed by a few frames before its results are read.
 */
#include "player/PlayerCondition.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "common/SandboxFixture.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"
#include "stage/ScoreManager.h"

namespace bh::test {
namespace {

using Row = PlayerCondition::RankingRow;

// Fastest first: Times(19, 1) holds 1 to 19 s. The score stays 0 because these rows are only
// passed as the time list.
std::vector<Row> Times(int n, int firstSeconds) {
  std::vector<Row> v;
  for (int i = 0; i < n; ++i) v.push_back({"t" + std::to_string(i), firstSeconds + i, 0});
  return v;
}
// Lowest first, so the 20th-highest is found counting from the back: with 25 rows it is index 5,
// and 0 + 5 * 10 = 50.
std::vector<Row> ScoresAscending(int n, int lowest) {
  std::vector<Row> v;
  for (int i = 0; i < n; ++i) v.push_back({"s" + std::to_string(i), 0, lowest + i * 10});
  return v;
}

TEST(PlayerConditionRanking, DecidesWhetherAClearPlaces) {
  struct Case {
    const char* name;
    std::vector<Row> times, scores;
    int clearTime, score;
    bool store;
  };
  // 20 times 100..119 s (the 20th is 119); 25 scores 0..240 ascending (the 20th-highest is 50).
  const auto full = Times(20, 100);
  const auto scores = ScoresAscending(25, 0);
  // Either list can earn the place: a time under the 20th, a score above the 20th-highest, or
  // fewer than 20 rows in one list. Ties lose on both sides, so 119 s with 50 points is turned
  // away, while 119 s with 0 points places when only 19 scores exist.
  const Case cases[] = {
      {"fewer than 20 times", Times(19, 1), scores, 999, 0, true},
      {"faster than the 20th", full, scores, 118, 0, true},
      {"equal to the 20th fails the time test", full, scores, 119, 50, false},
      {"equal time, few scores", full, ScoresAscending(19, 1000), 119, 0, true},
      {"score above the 20th-highest", full, scores, 500, 51, true},
      {"score equal to the 20th-highest", full, scores, 500, 50, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerCondition::ShouldStoreRanking(c.times, c.scores, c.clearTime, c.score, 20), c.store) << c.name;
}

class PlayerConditionTest : public SandboxTest {
 protected:
  // Loads the sandbox twice: chapter and stage are written after the first load, so the second one
  // creates its stage with them in place. Every call replaces `records` and the world, so a test
  // can call this in a loop and count from zero, but must not keep references across calls.
  void SetUpStage(int chapter, int stage, bool easy = false) {
    records = std::make_shared<RecordingStageRecords>();
    records->record->isEasyMode = easy;
    records->record->userName = "hop";
    MakeWorld(GameContent());
    records->world = &world();
    world().services().Set<StageRecordService>(records);
    // The status object outlives the stage: set it before the stage is created.
    world().LoadSceneNow("sandbox");
    Step(2, DT);
    MainStatusManager::Instance->chapter = chapter;
    MainStatusManager::Instance->stage = stage;
    world().LoadSceneNow("sandbox");
    // These frames count: the easy-mode star of 300 s has already lost 3 * DT when a test reads
    // it.
    Step(3, DT);
    GameObject& gm = *world().Find("GameManager");
    // A clock started at 300 s with 180.6 s left; the score and missions are switched off
    // so they keep the values set here instead of recounting the (empty) run.
    auto clock = std::make_unique<NumberStatusManager>();
    // Set before attaching so that 300 is taken as the start; the 180.6 written afterwards is the
    // time left, which makes 119.4 s used.
    clock->timer = 300.0f;
    gm.AttachComponent(std::move(clock));
    gm.GetComponent<NumberStatusManager>()->timer = 180.6f;
    auto& score = gm.AddComponent<ScoreManager>();
    score.totalPoint = 1234;
    score.SetEnabled(false);
    auto& m = gm.AddComponent<MissionManager>();
    m.mission_1 = true;
    m.SetEnabled(false);
  }
  std::shared_ptr<RecordingStageRecords> records;
};

TEST_F(PlayerConditionTest, SetUpGivesStartingValuesAndRegistersWithTheDatabase) {
  SetUpStage(2, 3);
  EXPECT_EQ(pc().health, 2);
  EXPECT_FLOAT_EQ(pc().attack, 10);
  EXPECT_FLOAT_EQ(pc().consEnegy, 8);
  EXPECT_EQ(pc().maxEnegy(), 100);
  // Two stages were loaded and a later registration overwrites an earlier one, so this must be the
  // current stage's component.
  EXPECT_EQ(records->registered, &pc());
  EXPECT_EQ(pc().star, 0);
}

TEST_F(PlayerConditionTest, ClearFilesStarsAndAPlacingRankingEntry) {
  SetUpStage(2, 3);
  pc().SendStageClearData();
  Step(3, DT);
  ASSERT_EQ(records->events.size(), 1u);
  // The event carries the seconds left, 180.6 cut to 180; the ranking entry below carries the
  // seconds used, 119.4 cut to 119.
  EXPECT_EQ(records->events[0], "STAGE_CLEAR stage_name=2-3 clear_time=180 clear_health=2");
  const std::vector<std::string> expected{"SaveClearStar 2-3 100", "SetupRankingData TIME", "SetupRankingData SCORE",
                                          "SaveRankingData 2-3 hop 119 1234"};
  EXPECT_EQ(records->calls, expected);
  ASSERT_TRUE(pc().nowRankingData);
  EXPECT_EQ(pc().nowRankingData->clearTime, 119);
}

// The clear event is still sent in both cases; only the star and ranking saves are held back.
TEST_F(PlayerConditionTest, FirstStageAndEasyStoryStagesFileNothing) {
  for (auto [chapter, stage, easy] : {std::tuple{1, 1, false}, std::tuple{3, 4, true}}) {
    SetUpStage(chapter, stage, easy);
    EXPECT_NEAR(pc().star, easy ? 300.0f - 3 * DT : 0.0f, 1e-3f) << chapter << "-" << stage;
    pc().SendStageClearData();
    Step(3, DT);
    EXPECT_EQ(records->events.size(), 1u);
    EXPECT_TRUE(records->calls.empty()) << chapter << "-" << stage;
  }
}

// Easy mode alone does not stop the saves: chapter 101 gets neither the long star nor the skip
// that stage 3-4 gets.
TEST_F(PlayerConditionTest, EasyBonusStageStillFiles) {
  SetUpStage(101, 2, true);
  EXPECT_EQ(pc().star, 0.0f);
  pc().SendStageClearData();
  Step(3, DT);
  EXPECT_FALSE(records->calls.empty());
}

TEST_F(PlayerConditionTest, MissingRankingListLogsAnErrorAndLeavesNoEntry) {
  SetUpStage(2, 3);
  records->timeList.reset();
  int errors = 0;
  // Subscribed after the set-up, so only errors raised by the clear are counted.
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view, std::string_view) { errors += l == LogLevel::Error; });
  pc().SendStageClearData();
  Step(3, DT);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(pc().nowRankingData);
  // Stars are filed before any ranking is requested, so a missing list does not cost the player
  // them.
  EXPECT_EQ(records->calls.front(), "SaveClearStar 2-3 100");
}

TEST_F(PlayerConditionTest, FirstClearOfAStageEntersItsEmptyRanking) {
  SetUpStage(2, 3);
  // Replaces the default single row, so both lists are present but empty.
  records->scoreList = std::vector<Row>{};
  pc().SendStageClearData();
  Step(3, DT);
  EXPECT_EQ(records->calls.back(), "SaveRankingData 2-3 hop 119 1234");
  EXPECT_TRUE(pc().nowRankingData);
}

TEST_F(PlayerConditionTest, ReadiedItemsAreCountedResavedAndReported) {
  records = std::make_shared<RecordingStageRecords>();
  // Must be set before the load, because the item is spent while the stage starts up.
  records->record->useStarItem = true;
  LoadSandbox(records);
  EXPECT_EQ(records->calls, std::vector<std::string>{"SaveUseStarItem"});
  ASSERT_EQ(records->events.size(), 1u);
  EXPECT_EQ(records->events[0], "USE_ITEM item_name=無敵スタート stage_name=1-2");
}

TEST_F(PlayerConditionTest, TimersByPauseAndDeath) {
  LoadSandbox();
  struct Case {
    const char* name;
    bool pose, death, aiming;
    float star;
    float dEnegy, dStar, dInvincible;  // change over one second
  };
  const Case cases[] = {
      {"aiming drains 8/s", false, false, true, 0, -8, 0, -1},
      {"star: aiming costs nothing", false, false, true, 5, 0, -1, -1},
      {"paused: star and energy hold, invincible runs", true, false, true, 5, 0, 0, -1},
      {"dead: invincible holds, no refill", false, true, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PlayerCondition& p = pc();
    p.isPose = c.pose;
    p.isDeath = c.death;
    p.isRocketReady = c.aiming;
    p.star = c.star;
    // Half of the maximum, so neither a drain of 8 nor a refill of 16 would be hidden by a limit.
    p.enegy = 50;
    p.invincible = 3;
    p.Update();  // settle flags
    const float e0 = p.enegy, s0 = p.star, i0 = p.invincible;
    // One second in all. A frame of aiming costs 8 / 60 = 0.13 energy, more than the 0.05
    // tolerance, so even one frame too many or too few fails.
    for (int i = 0; i < 60; ++i) world().Step(DT);
    EXPECT_NEAR(p.enegy - e0, c.dEnegy, 0.05f) << c.name;
    EXPECT_NEAR(p.star - s0, c.dStar, 0.05f) << c.name;
    EXPECT_NEAR(p.invincible - i0, c.dInvincible, 0.05f) << c.name;
    // The next row runs in the same world, so these must not carry over.
    p.isPose = p.isDeath = p.isRocketReady = false;
    p.star = 0;
  }
}

TEST_F(PlayerConditionTest, BossCancelFiresOnceMoreThanAFifthOfASecondHasPassed) {
  LoadSandbox();
  pc().isRocket = true;
  pc().isBossCancel = true;
  Step(11, DT);  // 0.183 s: not yet
  EXPECT_TRUE(pc().isBossCancel);
  // 13 frames are 0.217 s. The twelfth lands on 0.2 itself, where float rounding would decide the
  // result.
  Step(2, DT);
  EXPECT_FALSE(pc().isBossCancel);
  EXPECT_FALSE(pc().isRocket);
  EXPECT_TRUE(pc().isRocketExit);
}

}  // namespace
}  // namespace bh::test
