/*
 * Checks two gauges that mirror the player's state: an icon whose sprite follows health and a
 * slider that follows energy. Each test changes the player's fields, steps the world and reads the
 * widget.
 */
#include "platform/ui/Widgets.h"
#include "stage/BarrierUI.h"
#include "stage/EnegySlider.h"
#include "common/StageFixture.h"

namespace bh::test {

class Gauges : public StageTest {};

TEST_F(Gauges, BarrierIconFollowsHealth) {
  BuildStage();
  GameObject& icon = world().CreateObject("Barrier");
  Image& image = icon.AddComponent<Image>();
  auto& ui = icon.AddComponent<BarrierUI>();
  ui.gameManager.Reset(gm);
  ui.barrer = {{"ui/b1"}, {"ui/b2"}, {"ui/b3"}, {"ui/b4"}};
  Step();
  struct Case {
    int health;
    bool shown;
    const char* sprite;
  } cases[] = {{1, true, "ui/b1"}, {4, true, "ui/b4"}, {0, false, "ui/b4"}, {2, true, "ui/b2"}, {-1, true, "ui/b2"}, {5, true, "ui/b2"}};
  // Health n shows sprite n - 1 of the list, and 0 hides the image but keeps its sprite. The order
  // of the cases matters: -1 and 5 have no sprite, so they must leave the ui/b2 set by the case
  // before them.
  for (const auto& c : cases) {
    pc->health = c.health;
    Step();
    EXPECT_EQ(image.enabled(), c.shown) << c.health;
    EXPECT_EQ(image.sprite.path, c.sprite) << c.health;
  }
}

TEST_F(Gauges, EnergyGaugeShowsEnegy) {
  BuildStage();
  GameObject& g = world().CreateObject("Energy");
  Slider& slider = g.AddComponent<Slider>();
  g.AddComponent<EnegySlider>().gameManager.Reset(gm);
  Step(3);
  pc->consEnegy = 0.0f;  // no regeneration in between
  pc->enegy = 42.5f;
  Step();
  EXPECT_EQ(slider.maxValue, 100.0f);
  EXPECT_EQ(slider.value, 42.5f);
}

}  // namespace bh::test
