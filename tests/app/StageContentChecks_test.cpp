// The validator's scene checks: every control a person needs is on every screen, and every
// stage scene has a knob to play it with.
#include "app/StageContentChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/TestWorld.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "player/RocketButton.h"

namespace bh::test {
namespace {

class StageContentChecks : public WorldTest {
 protected:
  /// Runs both checks on a scene file of the game's content.
  std::vector<std::string> CheckScene(const std::filesystem::path& file) {
    std::vector<std::string> all;
    SceneLoader loader(world(), world().content());
    for (const ContentError& e : loader.CheckSceneFile(file, [&](const std::vector<GameObject*>& roots) {
           for (const auto& list : {CheckWidgetsInsideCanvas(world(), roots), CheckStageSceneHasKnob(roots)})
             all.insert(all.end(), list.begin(), list.end());
         }))
      all.push_back(e.what());
    return all;
  }
  GameObject& Widget(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& g = world().CreateObject(name, &parent);
    auto& rt = g.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return g;
  }
};

}  // namespace

TEST_F(StageContentChecks, EverySceneFitsEveryScreenAndEveryStageHasAKnob) {
  MakeWorld(GameContent());
  int scenes = 0;
  for (const auto& e : std::filesystem::directory_iterator(GameContent() / "scenes")) {
    const auto problems = CheckScene(e.path());
    ++scenes;
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << e.path().filename() << ":\n" << all;
  }
  EXPECT_GE(scenes, 7);
}

// A button anchored to the right edge of a zero-size box at the bottom-left (the old item
// buttons) and one below a 19.5:9 screen's 9:16 part are both reported, on each screen.
TEST_F(StageContentChecks, WidgetsOutsideTheScreenAreReported) {
  MakeWorld(GameContent());
  GameObject& hud = world().CreateObject("HUD");
  hud.AddComponent<Canvas>();
  auto& full = hud.AddComponent<RectTransform>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  GameObject& box = Widget(hud, "ItemButtons", {0, 0}, {0, 0}, {0, 0});
  Widget(box, "StarButton", {1, 0}, {-110, 200}, {160, 160}).AddComponent<Button>();
  Widget(hud, "Fine", {0.5f, 0}, {0, 400}, {300, 300}).AddComponent<Button>();
  GameObject& deco = Widget(hud, "Decoration", {1, 0}, {-110, 200}, {160, 160});
  deco.AddComponent<Image>();  // drawn, but takes no touch
  const auto problems = CheckWidgetsInsideCanvas(world(), {&hud});
  ASSERT_EQ(problems.size(), CheckedScreens().size());
  for (const auto& p : problems) EXPECT_NE(p.find("HUD/ItemButtons/StarButton"), std::string::npos) << p;
  EXPECT_EQ(world().screenWidth(), 1080);  // the measure leaves the world's screen as it was
}

TEST_F(StageContentChecks, StageSceneWithoutKnobIsRefused) {
  MakeWorld(GameContent());
  GameObject& gm = world().CreateObject("GameManager");
  gm.AddComponent<PlayerCondition>();
  GameObject& hud = world().CreateObject("HUD");
  hud.AddComponent<Canvas>();
  EXPECT_EQ(CheckStageSceneHasKnob({&gm, &hud}).size(), 1u);
  GameObject& knob = Widget(hud, "RocketButton", {0.5f, 0}, {0, 400}, {300, 300});
  auto& rb = knob.AddComponent<RocketButton>();
  EXPECT_TRUE(CheckStageSceneHasKnob({&gm, &hud}).empty());
  rb.SetEnabled(false);
  EXPECT_EQ(CheckStageSceneHasKnob({&gm, &hud}).size(), 1u);
  // A scene without a stage root needs none.
  EXPECT_TRUE(CheckStageSceneHasKnob({&hud}).empty());
}

}  // namespace bh::test
