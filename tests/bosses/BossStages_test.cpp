// The ten boss stages as players get them: chapters 1 and 2 from the application's content,
// the others as the packages the build packed, fetched through the menu's stage loader; each
// spawns its chapter's boss, the bosses grow harder chapter by chapter and alternate kinds.
#include <gtest/gtest.h>

#include "bosses/aura/LouisAura.h"
#include "content/DeliveryTestSupport.h"
#include "content/StageBundleLoad.h"
#include "enemies/EnemyStatus.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"

namespace bh {
namespace {

class BossStages : public test::DeliveryTest {};

TEST_F(BossStages, EveryStageTenFetchesItsChaptersBossHarderThanTheLast) {
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  for (int chapter = 3; chapter <= 10; ++chapter) {
    const std::string package = "stage/stage" + std::to_string(chapter);
    ASSERT_TRUE(PublishPacked(PROD, package)) << package << " was not packed";
  }
  StartWorld();
  float lastHp = 0;
  int lastClock = 1 << 20;
  for (int chapter = 1; chapter <= 10; ++chapter) {
    SCOPED_TRACE(chapter);
    const std::string scene = std::to_string(chapter) + "-10";
    SelectStage(chapter, 10);
    if (chapter <= 2) {
      world().LoadSceneNow(scene);
    } else {
      LoadMenu();
      world().FindObjectOfType<StageBundleLoad>()->LoadStage(chapter, 10, true);
      ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scene && !world().GetSceneByName("UI"); }));
    }
    Step(2);
    GameObject* holder = world().Find("GameManager/Enemies");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1);
    GameObject& boss = *holder->children().front();
    const auto* status = boss.GetComponent<EnemyStatus>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->Boss);
    EXPECT_EQ(boss.GetComponent<LouisAura>() != nullptr, chapter % 2 == 0);
    const float hp = static_cast<float>(status->Hp * status->hpRate);
    EXPECT_GT(hp, lastHp);
    lastHp = hp;
    const auto* clock = world().FindObjectOfType<NumberStatusManager>();
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->notLimit);
    EXPECT_LE(static_cast<int>(clock->timer), lastClock);
    lastClock = static_cast<int>(clock->timer);
    const auto* missions = world().FindObjectOfType<MissionManager>();
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->stageClear && missions->getAllCoin && missions->killAllEnemy);
    EXPECT_EQ(missions->coinNumber, 6);
  }
}

}  // namespace
}  // namespace bh
