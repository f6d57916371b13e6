// The stage template every stage scene is built on: its controls answer touches, and the
// pieces the stage runtime offers are placed and do what they are for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/GameSetup.h"
#include "common/TestWorld.h"
#include "menus/MissWindow.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DeviceCulture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"
#include "stage/BarrierUI.h"
#include "stage/ItemAct_Chest.h"
#include "stage/NumberStatusManager.h"
#include "stage/PauseMenuController.h"

namespace bh::test {
namespace {

class StageTemplate : public WorldTest {
 protected:
  void Load(const std::string& scene) {
    MakeWorld(GameContent(), 5);
    world().LoadSceneNow(scene);
    pc = world().Find("GameManager")->GetComponent<PlayerCondition>();
    ASSERT_NE(pc, nullptr);
  }
  /// A tap (press and release) in the middle of a widget, as a finger would give it.
  void Tap(const char* path) {
    GameObject* g = world().Find(path);
    ASSERT_NE(g, nullptr) << path;
    const Vec2 at = g->GetComponent<RectTransform>()->ScreenRect().center();
    world().input().SetFrameTouches({Touch{0, TouchPhase::Began, at, {0, 0}}});
    Step();
    world().input().SetFrameTouches({Touch{0, TouchPhase::Ended, at, {0, 0}}});
    Step();
    world().input().SetFrameTouches({});
  }
  PlayerCondition* pc = nullptr;
};

}  // namespace

// Every stage scene gets the same pieces from the template, placed where the stage runtime
// looks for them.
TEST_F(StageTemplate, EveryStageSceneCarriesTheStagePieces) {
  const char* pieces[] = {"PauseMenuController", "BackGroundMove", "FadeOutManager", "StageSwitching",
                          "GoalChecker",         "AudioManager",   "MissWindow",     "NumberStatusManager"};
  const auto bonus = [](int n) {
    const std::string s = std::to_string(n);
    return (GameContent() / ("packages/stage/bounus" + s) / "scenes" / ("Bounus_" + s + ".json")).string();
  };
  for (const std::string& scene :
       {std::string("sandbox-goal"), std::string("boss-arena"), std::string("boss-aura"), std::string("tower-fixed"),
        std::string("tower-endless"), std::string("battle-tower"), bonus(1), bonus(2)}) {
    Load(scene);
    Step();
    for (const char* type : pieces) {
      bool found = false;
      world().ForEachObject([&](GameObject& g) { found = found || g.GetComponentByName(type); });
      // The boss arena's gate is its own and the endless tower has no goal; every other
      // piece is everywhere.
      if (std::string(type) == "GoalChecker" && scene != "sandbox-goal" && scene != "tower-fixed")
        continue;
      EXPECT_TRUE(found) << scene << " has no " << type;
    }
    EXPECT_FALSE(pc->hitEffect.empty()) << scene;
  }
  // One stage plays with the simple knob.
  Load("tower-endless");
  GameObject* knob = world().Find("GameManager/HUD/Controls/RocketButton");
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(knob->GetComponentByName("RocketController_Tate"), nullptr);
  EXPECT_TRUE(knob->GetComponentByName("RocketController_Tate")->enabled());
  EXPECT_FALSE(knob->GetComponentByName("RocketButton")->enabled());
}

// The pause button holds the stage and shows the pause window; its resume button lets the
// stage run again; the Up/Down cursor walks the window's entries; the jump button jumps.
TEST_F(StageTemplate, PauseResumeCursorAndJumpAnswerTouches) {
  Load("sandbox-goal");
  Step(30);  // the character lands
  GameObject* window = world().Find("GameManager/HUD/PauseWindow");
  ASSERT_NE(window, nullptr);
  GameObject* panel = window->GetChild(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  auto* clock = world().FindObjectOfType<NumberStatusManager>();
  Tap("GameManager/HUD/Controls/PauseButton");
  EXPECT_TRUE(pc->isPose);
  EXPECT_TRUE(panel->activeSelf());
  const float held = clock->timer;
  Step(30);
  EXPECT_FLOAT_EQ(clock->timer, held);

  auto* menu = world().FindObjectOfType<PauseMenuController>();
  ASSERT_NE(menu, nullptr);
  auto* mark = world().Find("GameManager/HUD/PauseWindow/Panel/Menu/Mark")->GetComponent<RectTransform>();
  ASSERT_NE(mark, nullptr);
  const float first = mark->anchoredPosition.y;
  world().input().SetAxis("Vertical", -1);
  Step();
  world().input().SetAxis("Vertical", 0);
  Step();
  EXPECT_EQ(menu->GetArrowPos(), 1);
  EXPECT_LT(mark->anchoredPosition.y, first);

  Tap("GameManager/HUD/PauseWindow/Panel/ResumeButton");
  EXPECT_FALSE(pc->isPose);
  EXPECT_FALSE(panel->activeSelf());
  Step(5);
  EXPECT_LT(clock->timer, held);

  GameObject* player = world().Find("GameManager/player_Tate");
  const float y0 = player->transform().position().y;
  Tap("GameManager/HUD/Controls/JumpButton");
  Step(10);
  EXPECT_GT(player->transform().position().y, y0 + 0.2f);
}

// The pause menu's cursor stands beside each entry it selects, on a 9:16 and a 19.5:9 screen;
// the three hints read as one block in the middle, not spread over the screen.
TEST_F(StageTemplate, PauseCursorMeetsItsEntriesOnEveryScreen) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}}) {
    Load("sandbox-goal");
    world().SetScreenSize(w, h);
    Step();
    Tap("GameManager/HUD/Controls/PauseButton");
    const char* entries[] = {"Jump", "Attack", "Rocket"};
    auto entryY = [&](const char* name) {
      return world().Find(std::string("GameManager/HUD/PauseWindow/Panel/Menu/Entries/") + name)
          ->GetComponent<RectTransform>()->ScreenRect().center().y;
    };
    EXPECT_LT(entryY("Jump") - entryY("Rocket"), 0.2f * static_cast<float>(h)) << w << "x" << h;
    for (int k = 0; k < 3; ++k) {
      const float markY = world().Find("GameManager/HUD/PauseWindow/Panel/Menu/Mark")
                              ->GetComponent<RectTransform>()->ScreenRect().center().y;
      EXPECT_NEAR(markY, entryY(entries[k]), 1.0f) << w << "x" << h << " " << entries[k];
      world().input().SetAxis("Vertical", -1);
      Step();
      world().input().SetAxis("Vertical", 0);
      Step();
    }
  }
}

// The knob's words: the game's own in English, the table's in Japanese.
TEST_F(StageTemplate, TheKnobSpeaksThePlayersLanguage) {
  for (auto [region, jump] : {std::pair{"US", "Jump"}, std::pair{"JP", "ジャンプ"}}) {
    SCOPED_TRACE(region);
    OverrideDeviceRegion(std::string(region));
    world_.reset();  // a fresh device, whose first start takes the region's language
    for (const auto& e : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(e.path());
    MakeWorld(GameContent(), 5);
    PrepareDirectSceneRun(world(), "sandbox-goal");
    world().LoadSceneNow("sandbox-goal");
    const Text* label = world().Find("GameManager/HUD/Controls/RocketButton/Label")->GetComponent<Text>();
    for (int i = 0; i < 240 && label->text != jump; ++i) Step();
    EXPECT_EQ(label->text, jump);
  }
  OverrideDeviceRegion(std::nullopt);
}

// Content the stage shows: a chest plays "Open" and goes; the clock warning shakes the clock
// and the knob; each barrier count has its own icon.
TEST_F(StageTemplate, ChestClockAndBarrierIconsShowWhatHappens) {
  Load("sandbox-goal");
  Step();
  GameObject* chest = world().Find("GameManager/Items/Chest");
  ASSERT_NE(chest, nullptr);
  auto* chestAct = chest->GetComponent<ItemAct_Chest>();
  ASSERT_NE(chestAct, nullptr);
  ASSERT_NE(chest->GetComponent<Animator>(), nullptr);
  Ref<GameObject> chestRef(chest);
  // The player walks into it: put the chest on the player.
  chest->transform().SetPosition(world().Find("GameManager/player_Tate")->transform().position() + Vec3(0, 0.4f, 0));
  Step(10);
  EXPECT_EQ(chest->GetComponent<Animator>()->currentStateName(), "Open");
  Step(60);
  EXPECT_FALSE(chestRef) << "an opened chest is removed at the end of its animation";

  auto* clock = world().FindObjectOfType<NumberStatusManager>();
  clock->timer = clock->midTime - 0.5f;
  Step(3);
  EXPECT_EQ(world().Find("GameManager/HUD/Clock")->GetComponent<Animator>()->currentStateName(), "Shake");
  EXPECT_EQ(world().Find("GameManager/HUD/Controls/RocketButton")->GetComponent<Animator>()->currentStateName(),
            "Shake");

  auto* icon = world().FindObjectOfType<BarrierUI>();
  ASSERT_NE(icon, nullptr);
  std::set<std::string> looks;
  for (int h = 1; h <= 4; ++h) {
    pc->health = h;
    Step();
    looks.insert(icon->GetComponent<Image>()->sprite.path);
  }
  EXPECT_EQ(looks.size(), 4u);
}

}  // namespace bh::test
