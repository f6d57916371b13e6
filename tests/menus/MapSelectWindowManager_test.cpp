#include "menus/MapSelectWindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/MenuSceneFixture.h"
#include "content/CacheManager.h"
#include "menus/StageStart.h"
#include "menus/TutorialManager.h"
#include "platform/core/Reflection.h"
#include "platform/services/ContentPackage.h"
#include "platform/services/FileSystem.h"

namespace bh::test {
namespace {

/// Stands in for the story player: counts how the start window hands the stage over.
class StoryCalls : public Component {
 public:
  int startStory = 0, transitions = 0;
  void StartStory() { ++startStory; }
  void Transitions() { ++transitions; }
  static void Reflect(TypeBuilder<StoryCalls>& b) {
    b.Operation("StartStory", &StoryCalls::StartStory).Operation("Transitions", &StoryCalls::Transitions);
  }
};

class MapSelectWindowTest : public MenuSceneTest {
 protected:
  MapSelectWindowManager& Window() { return *world().Find("Canvas/StartWindow")->GetComponent<MapSelectWindowManager>(); }
  /// The menu with a story player stand-in; the window opened on a stage as its icon does.
  StoryCalls& Ready(int chapter, int stage, int lives = 10) {
    if (!TypeRegistry::Get().Find("TestStoryCalls")) TypeRegistry::Get().Add<StoryCalls>("TestStoryCalls");
    PlayerData& r = LoadMenu("9-9");
    r.life = lives;
    r.storeReview = true;
    Step(3);
    GameObject& story = world().CreateObject("Story");
    auto& calls = story.AddComponent<StoryCalls>();
    Window().spm.Reset(&story);
    ShowPanel(chapter);
    Icon(chapter, stage).Click();
    EXPECT_TRUE(Window().isOpen());
    return calls;
  }
  int Life() { return DatabaseManager::Instance->playerData->life; }
};

// A start spends exactly one life, names the stage in the status object and restarts the
// configuration reload; stages 1 and 10 go through the chapter's story, the others straight
// to loading. A second press while the start is under way does nothing.
TEST_F(MapSelectWindowTest, StartSpendsOneLifeAndHandsTheStageToTheStory) {
  struct Case {
    int stage;
    bool story;
  };
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{9, false}, Case{10, true}}) {
    SCOPED_TRACE("stage 3-" + std::to_string(c.stage));
    StoryCalls& calls = Ready(3, c.stage);
    Step(30);
    Window().GameStart();
    Window().GameStart();
    EXPECT_EQ(Life(), 9);
    EXPECT_EQ(MainStatusManager::Instance->chapter, 3);
    EXPECT_EQ(MainStatusManager::Instance->stage, c.stage);
    EXPECT_EQ(calls.startStory, c.story ? 1 : 0);
    EXPECT_EQ(calls.transitions, c.story ? 0 : 1);
    if (CacheManager::Instance) {
      EXPECT_FALSE(CacheManager::Instance->Reloaded);
    }
  }
}

// Nothing is spent when the start cannot go on: no life left (the lives window's turn), or a
// stage shipped with the game that this build does not have. The player stays on the map.
TEST_F(MapSelectWindowTest, RefusedStartsSpendNothing) {
  struct Case {
    const char* why;
    int chapter, stage, lives;
  };
  for (const Case& c : {Case{"no lives", 3, 2, 0}, Case{"missing stage", 1, 11, 10}}) {
    SCOPED_TRACE(c.why);
    // The window opens on a stage of the map; a build without the stage is one that does
    // not have the scene the window names.
    StoryCalls& calls = Ready(c.chapter, std::min(c.stage, 9), c.lives);
    Window().stage = c.stage;
    MainStatusManager::Instance->stage = 0;
    Window().GameStart();
    EXPECT_EQ(Life(), c.lives);
    EXPECT_EQ(calls.startStory + calls.transitions, 0);
    EXPECT_EQ(MainStatusManager::Instance->stage, 0);
    EXPECT_FALSE(Window().isOpen());
    EXPECT_FALSE(Window().isClickedGoButton);
    Step(5);
    EXPECT_EQ(world().activeScene()->name(), "UI");
  }
}

// The first start of 1-5 asks for a review instead (once, remembered in the record) and
// spends nothing; the next press goes on to the start.
TEST_F(MapSelectWindowTest, FirstStartOfStageFiveAsksForAReview) {
  StoryCalls& calls = Ready(1, 5);
  DatabaseManager::Instance->playerData->storeReview = false;
  Window().GameStart();
  EXPECT_TRUE(DatabaseManager::Instance->playerData->storeReview);
  EXPECT_FALSE(Window().isOpen());
  EXPECT_EQ(Life(), 10);
  Icon(1, 5).Click();
  Window().GameStart();
  EXPECT_EQ(Life(), 9);
  EXPECT_EQ(calls.transitions, 1);
  EXPECT_TRUE(DatabaseManager::Instance->playerData->storeReview);
}

// Every stage 1 … 9 of the ten chapters has its icon on the chapter's panel, and the stage
// its start window names is there: chapters 1 and 2 as scenes of the application, the
// others in the package the stage loader fetches (the one the build packs).
TEST_F(MapSelectWindowTest, EveryChapterStageIsOnTheMapAndCanBeStarted) {
  LoadMenu("10-0");
  Step(3);
  for (int chapter = 1; chapter <= 10; ++chapter) {
    ShowPanel(chapter);
    std::vector<std::string> packaged;
    if (chapter > stage_start::LAST_SHIPPED_CHAPTER) {
      std::string bytes;
      const auto file = std::filesystem::path(BH_BUILD_STORAGE_DIR) / "stage_android/stage" / ("stage" + std::to_string(chapter));
      ASSERT_TRUE(ReadFile(file, bytes)) << file;
      auto package = ContentPackage::Open(bytes, "stage" + std::to_string(chapter));
      ASSERT_TRUE(package);
      packaged = package->SceneNames();
    }
    for (int stage = 1; stage <= 9; ++stage) {
      const std::string name = std::to_string(chapter) + "-" + std::to_string(stage);
      SCOPED_TRACE(name);
      Icon(chapter, stage).Click();
      ASSERT_TRUE(Window().isOpen());
      EXPECT_EQ(Window().chapter, chapter);
      EXPECT_EQ(Window().stage, stage);
      EXPECT_EQ(Window().stageName->text, std::to_string(chapter) + " - " + std::to_string(stage));
      if (chapter > stage_start::LAST_SHIPPED_CHAPTER)
        EXPECT_NE(std::find(packaged.begin(), packaged.end(), name), packaged.end());
      else
        EXPECT_TRUE(stage_start::StageAvailable(world(), chapter, stage));
      Window().CloseWindow();
      Step(2);
    }
  }
}

// Without a story player the shipped stage still loads by its name.
TEST_F(MapSelectWindowTest, ShippedStageLoadsByName) {
  Ready(1, 2);
  Window().spm.Reset();
  Window().GameStart();
  EXPECT_EQ(Life(), 9);
  ASSERT_TRUE(StepUntil([&] { return world().activeScene() && world().activeScene()->name() == "1-2"; }, 10));
}

}  // namespace
}  // namespace bh::test

namespace bh::test {
namespace {

// The road from the map to a stage with the player's fingers: a chapter, a stage icon, the
// start button; the stage comes up with one life spent.
TEST_F(MapSelectWindowTest, FingersTakeThePlayerFromTheMapIntoAStage) {
  LoadMenu("0-1");
  Step(3);
  auto tap = [&](float x, float y) {
    world().input().SetFrameTouches({Touch{0, TouchPhase::Began, {x, y}, {0, 0}}});
    Step();
    world().input().SetFrameTouches({Touch{0, TouchPhase::Ended, {x, y}, {0, 0}}});
    Step();
    world().input().SetFrameTouches({});
    Step(40);
  };
  tap(290, 1465);  // chapter 1
  ASSERT_FALSE(map().selectslider);
  tap(540, 385);  // stage 2, the next one to play
  ASSERT_TRUE(Window().isOpen());
  EXPECT_EQ(Window().stageName->text, "1 - 2");
  tap(540, 840);  // start
  ASSERT_TRUE(StepUntil([&] { return world().activeScene() && world().activeScene()->name() == "1-2"; }, 30));
  EXPECT_EQ(Life(), 9);
  EXPECT_EQ(MainStatusManager::Instance->chapter, 1);
  EXPECT_EQ(MainStatusManager::Instance->stage, 2);
  EXPECT_TRUE(world().Find("GameManager/player_Tate"));
}

}  // namespace
// Starting 1-1 from the map starts the tutorial afresh, whatever step a retry kept; other
// stages leave it alone.
TEST_F(MapSelectWindowTest, StartingTheTutorialFromTheMapForgetsItsRetryStep) {
  for (const int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    TutorialManager::progressSave = 14;
    Ready(1, stage);
    Step(30);
    Window().GameStart();
    EXPECT_EQ(TutorialManager::progressSave, stage == 1 ? -1 : 14);
  }
  TutorialManager::progressSave = -1;
}

}  // namespace bh::test
