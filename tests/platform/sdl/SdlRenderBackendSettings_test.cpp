// What the device settings change in the picture: reduced flashing keeps the hit and star
// looks drawn through their off halves, and the touch aid rings each finger where it is.
#include <gtest/gtest.h>

#include <cmath>

#include "common/OffscreenView.h"
#include "common/SdlPictures.h"
#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DeviceSettings.h"

namespace bh {
namespace {

using SdlSettingsDrawingTest = test::FrontendViewTest;

TEST_F(SdlSettingsDrawingTest, ReducedFlashingDrawsTheBlinkingLooksThroughTheirOffHalf) {
  // The block at (2, 4), 40 pixels square, on the dark background.
  const int x0 = static_cast<int>(W * 0.5f + 2 * PPU) - 15, y0 = static_cast<int>(H * 0.5f - 4 * PPU) - 15;
  auto lit = [&](const test::Picture& p) {
    return p.Count(x0, y0, x0 + 30, y0 + 30, [](test::Rgba c) { return c.r + c.g + c.b > 120; });
  };
  for (const char* look : {"invincible", "star"}) {
    SCOPED_TRACE(look);
    world().Find("Block")->GetComponent<SpriteRenderer>()->material = MaterialRef{look};
    Step(10);  // 1/6 s in: the off half of both blinks (0.1 s and 0.2 s periods)
    ASSERT_GT(std::fmod(world().time().time, 0.1), 0.06);
    ASSERT_GT(std::fmod(world().time().time, 0.2), 0.12);
    SettingsOf(world())->Set(DeviceSettings::REDUCED_FLASHING, 0.0f);
    EXPECT_EQ(lit(test::Picture(Shot("blink.png"))), 0) << "blinking: hidden in the off half";
    SettingsOf(world())->Set(DeviceSettings::REDUCED_FLASHING, 1.0f);
    EXPECT_GT(lit(test::Picture(Shot("steady.png"))), 800) << "reduced: drawn steadily";
    MakeWorld();
    world().SetScreenSize(W, H);
    world().LoadSceneNow("frontend_view");
    view_ = std::make_unique<test::OffscreenView>(W, H, world());
  }
}

TEST_F(SdlSettingsDrawingTest, TheTouchAidRingsEachFingerDownAndOnlyWhenAsked) {
  auto ring = [](test::Rgba c) { return test::Near(c, 255, 220, 60, 30); };
  const Vec2 finger{60, 100};  // bottom-left origin: 380 from the top, clear of the player
  // Around the finger (the player's sprite has yellow of its own).
  const int x0 = 30, y0 = 350, x1 = 90, y1 = 410;
  world().input().SetFrameTouches({Touch{0, TouchPhase::Began, finger, {}}});
  Step(1);
  test::Picture off(Shot("off.png"));
  EXPECT_EQ(off.Count(x0, y0, x1, y1, ring), 0);
  SettingsOf(world())->Set(DeviceSettings::SHOW_TOUCHES, 1.0f);
  test::Picture on(Shot("on.png"));
  double cx = 0, cy = 0;
  EXPECT_GT(on.Count(x0, y0, x1, y1, ring, &cx, &cy), 100);
  EXPECT_NEAR(cx, finger.x, 2.0);
  EXPECT_NEAR(cy, H - finger.y, 2.0);
  world().input().SetFrameTouches({Touch{0, TouchPhase::Ended, finger, {}}});
  Step(1);
  EXPECT_EQ(test::Picture(Shot("lifted.png")).Count(x0, y0, x1, y1, ring), 0);
}

}  // namespace
}  // namespace bh
