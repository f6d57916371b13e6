/*
 * Runs the stage scene against a DatabaseManager and checks both directions of the exchange: what
 * a starting stage takes from the player record, and what a clear writes to the record and the
 * ranking. The tests that use a manager step until it is ready, make the player data and only then
 * load the scene, so the record is there when the stage sets itself up. Some frames are stepped
 * between each action and its check to let the work finish.
 */
#include "online/DatabaseStageRecords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "online/DatabaseManager.h"
#include "common/SandboxFixture.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "stage/NumberStatusManager.h"

namespace bh::test {
namespace {

class DatabaseStageRecordsTest : public SandboxTest {};

TEST_F(DatabaseStageRecordsTest, StageReadsTheRecordReportsItemsAndTakesGems) {
  MakeWorld(GameContent());
  auto& m = world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  Step(2, DT);
  ASSERT_TRUE(m.isReady());
  m.CreatePlayerData();
  Step(3, DT);
  ASSERT_TRUE(m.playerData);
  // Must be set before the scene loads: the stage uses up the item as it starts.
  m.playerData->useStarItem = true;
  world().LoadSceneNow("sandbox");
  Step(3, DT);
  EXPECT_EQ(pc().health, 2);
  m.SaveClearStar("2", "3", true, true, false);  // two new stars: two gems each
  Step(3, DT);
  EXPECT_EQ(pc().gem, 4);
  // The item's use can only be seen from outside through the analytics file in the data directory,
  // which must hold both the event name and the item name.
  std::ifstream f(data_.path() / "analytics.jsonl");
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_NE(ss.str().find("USE_ITEM"), std::string::npos) << ss.str();
  EXPECT_NE(ss.str().find("無敵スタート"), std::string::npos);
}

TEST_F(DatabaseStageRecordsTest, WithoutADatabaseTheStageStillSetsItselfUp) {
  LoadSandbox();
  EXPECT_EQ(pc().health, 2);
  EXPECT_FLOAT_EQ(pc().enegy, 100.0f);
}

// Bonus entries carry no score. The clear report reads the score ranking before filing, so
// an entry it could not read would keep every later bonus clear out of the ranking.
TEST_F(DatabaseStageRecordsTest, BonusClearsOfTwoPlayersAreFiledAndABetterTimeReplacesTheOld) {
  MakeWorld(GameContent());
  auto& m = world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  Step(2, DT);
  ASSERT_TRUE(m.isReady());
  m.CreatePlayerData("p1", false);
  Step(3, DT);
  ASSERT_TRUE(m.playerData);
  world().LoadSceneNow("sandbox");
  Step(3, DT);
  // Chapter 101 with stage 2 sends the clear to Ranking/Bounus/2, the path that entry() reads
  // below.
  MainStatusManager::Instance->chapter = 101;
  MainStatusManager::Instance->stage = 2;
  auto& clock = world().CreateObject("Clock").AddComponent<NumberStatusManager>();
  clock.timer = 300.0f;
  clock.Awake();  // a scene's values are in before creation
  // Both players share one playerData object; only the id and the name change between clears.
  auto clear = [&](const std::string& id, const std::string& name, int seconds) {
    m.playerID = id;
    m.playerData->userName = name;
    // The clear time is what has run off 300. For 80 seconds the timer stands at 219.999, so
    // 80.001 has passed, and float rounding cannot leave it just under 80 and file 79.
    clock.timer = 300.0f - static_cast<float>(seconds) - 0.001f;
    pc().SendStageClearData();
    Step(6, DT);
  };
  auto entry = [&](const std::string& id) {
    // ReadNow answers at once, without stepping frames. A failed read or an absent entry becomes
    // null, which equals none of the expected objects.
    auto s = static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>()).ReadNow({"Ranking", "Bounus", "2", id});
    return s && s->exists ? s->value : nlohmann::json();
  };
  clear("p1", "Aki", 80);
  EXPECT_EQ(entry("p1"), (nlohmann::json{{"clearTime", 80}, {"userName", "Aki"}}));
  clear("p2", "Ben", 95);
  EXPECT_EQ(entry("p2"), (nlohmann::json{{"clearTime", 95}, {"userName", "Ben"}})) << "the second player's clear";
  clear("p1", "Aki", 70);
  EXPECT_EQ(entry("p1"), (nlohmann::json{{"clearTime", 70}, {"userName", "Aki"}})) << "a better time";
  clear("p1", "Aki", 90);
  EXPECT_EQ(entry("p1")["clearTime"], 70) << "a slower clear keeps the best time";
}

}  // namespace
}  // namespace bh::test
