#include "online/DatabaseStageRecords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "online/DatabaseManager.h"
#include "common/SandboxFixture.h"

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
  m.playerData->useStarItem = true;
  world().LoadSceneNow("sandbox");
  Step(3, DT);
  EXPECT_EQ(pc().health, 2);
  m.SaveClearStar("2", "3", true, true, false);  // two new stars: two gems each
  Step(3, DT);
  EXPECT_EQ(pc().gem, 4);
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

}  // namespace
}  // namespace bh::test
