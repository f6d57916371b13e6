// The bonus stages as players get them: the packages the build packed, served and fetched
// through the stage loader of the menu, each building its maze once loaded.
#include <gtest/gtest.h>

#include "content/DeliveryTestSupport.h"
#include "content/StageBundleLoad.h"
#include "procedural/MakeMaze.h"

namespace bh {
namespace {

class BonusStagePackages : public test::DeliveryTest {};

TEST_F(BonusStagePackages, EachBonusStageArrivesAsItsPackageAndBuildsItsMaze) {
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  for (const int stage : {1, 2}) {
    const std::string package = "stage/bounus" + std::to_string(stage);
    ASSERT_TRUE(PublishPacked(PROD, package)) << package << " was not packed";
  }
  StartWorld();
  for (const int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    LoadMenu();
    SelectStage(Utility::BONUS_STAGE_CHAPTER_NUM, stage);
    world().FindObjectOfType<StageBundleLoad>()->LoadBounusStage(stage, true);
    const std::string scene = "Bounus_" + std::to_string(stage);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scene && !world().GetSceneByName("UI"); }));
    Step(2);
    const MakeMaze* maze = world().FindObjectOfType<MakeMaze>();
    ASSERT_NE(maze, nullptr);
    ASSERT_NE(maze->maze(), nullptr);
    EXPECT_EQ(maze->knockedOut().size(), 69u);
  }
}

}  // namespace
}  // namespace bh
