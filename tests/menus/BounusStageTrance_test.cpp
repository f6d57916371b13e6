#include "menus/BounusStageTrance.h"

#include <gtest/gtest.h>

#include "common/MenuSceneFixture.h"
#include "content/Utility.h"

namespace bh::test {
namespace {

class BounusStageTranceTest : public MenuSceneTest {
 protected:
  BounusStageTrance& Window() { return *world().Find("Canvas/BonusWindow")->GetComponent<BounusStageTrance>(); }
  int Life() { return DatabaseManager::Instance->playerData->life; }
  void Tap(float x, float y) {
    world().input().SetFrameTouches({Touch{0, TouchPhase::Began, {x, y}, {0, 0}}});
    Step();
    world().input().SetFrameTouches({Touch{0, TouchPhase::Ended, {x, y}, {0, 0}}});
    Step();
    world().input().SetFrameTouches({});
    Step(20);
  }
};

// The bonus button opens its window with the stage's title; the start spends one life, names
// chapter 101 and the stage, and the downloaded bonus stage replaces the menu.
TEST_F(BounusStageTranceTest, BonusButtonLeadsIntoTheDownloadedStage) {
  LoadMenu();
  Step(3);
  Tap(290, 305);  // "Bonus 1"
  ASSERT_TRUE(Window().isOpen());
  EXPECT_EQ(Window().bonusStageNum, 1);
  Tap(540, 850);  // start
  EXPECT_EQ(Life(), 9);
  EXPECT_EQ(MainStatusManager::Instance->chapter, Utility::BONUS_STAGE_CHAPTER_NUM);
  EXPECT_EQ(MainStatusManager::Instance->stage, 1);
  ASSERT_TRUE(StepUntil([&] { return world().activeScene() && world().activeScene()->name() == "Bounus_1"; }, 600));
  EXPECT_FALSE(world().GetSceneByName("UI"));
}

TEST_F(BounusStageTranceTest, NoLivesOpensTheLivesWindowAndSpendsNothing) {
  LoadMenu().life = 0;
  Step(3);
  Window().OpenStageWindow(2);
  Window().GameStart();
  EXPECT_EQ(Life(), 0);
  EXPECT_FALSE(Window().isOpen());
  EXPECT_FALSE(Window().isClickedGoButton);
  Step(2);
  EXPECT_TRUE(world().Find("Canvas/LivesWindow/Panel"));
}

}  // namespace
}  // namespace bh::test
