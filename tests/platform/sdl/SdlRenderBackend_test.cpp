#include "platform/sdl/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SdlWindow.h"
#include "common/OffscreenView.h"
#include "common/SdlPictures.h"

namespace bh {
namespace {

class SdlRenderTest : public test::FrontendViewTest {
 protected:
  static float ToX(float wx) { return wx * PPU + W * 0.5f; }
  static float ToY(float wy) { return H * 0.5f - wy * PPU; }
};

bool PlayerBlue(test::Rgba c) { return test::Near(c, 0x39, 0xc4, 0xff); }

TEST_F(SdlRenderTest, SpriteIsDrawnWhereTheWorldHasItAndTheFrozenLookReplacesItsColours) {
  Step(30);
  const Vec3 p = world().Find("Player")->transform().position();
  ASSERT_GT(p.y, -1.5f);  // it moved
  test::Picture pic(Shot("live.png"));
  ASSERT_TRUE(pic.ok());
  ASSERT_EQ(pic.width(), W);
  ASSERT_EQ(pic.height(), H);

  double cx = 0, cy = 0;
  const int blue = pic.Count(0, 0, W, H, PlayerBlue, &cx, &cy);
  EXPECT_GT(blue, 150);
  EXPECT_NEAR(cx, ToX(p.x), 4.0);
  EXPECT_NEAR(cy, ToY(p.y), 4.0);
  // The plain block and the aim line keep their colours.
  EXPECT_TRUE(test::Near(pic.At(static_cast<int>(ToX(2)), static_cast<int>(ToY(4))), 255, 51, 26));
  EXPECT_TRUE(test::Near(pic.At(W / 2, static_cast<int>(ToY(-5))), 255, 255, 0));

  for (const char* name : {"Player", "Block"})
    world().Find(name)->GetComponent<SpriteRenderer>()->material = MaterialRef{"stop"};
  test::Picture frozen(Shot("frozen.png"));
  ASSERT_TRUE(frozen.ok());
  EXPECT_EQ(frozen.Count(0, 0, W, H, PlayerBlue), 0);
  unsigned char r = 0x39, g = 0xc4, b = 0xff;
  SdlTextureCache::FrozenPixel(r, g, b);
  const int x0 = static_cast<int>(ToX(p.x)) - 20, y0 = static_cast<int>(ToY(p.y)) - 20;
  EXPECT_GT(frozen.Count(x0, y0, x0 + 40, y0 + 40, [&](test::Rgba c) { return test::Near(c, r, g, b, 6); }), 150);
  const test::Rgba block = frozen.At(static_cast<int>(ToX(2)), static_cast<int>(ToY(4)));
  EXPECT_GT(block.b, block.r) << "the frozen block turns cold";
}

// Letters in a sprite would read backwards in its mirror image: a sprite that has a
// left-facing picture (the art generator makes one for every sprite with letters) is drawn
// from it instead when it faces left.
TEST_F(SdlRenderTest, ASpriteWithLettersFacingLeftIsDrawnFromItsLeftPictureNotMirrored) {
  auto* sr = world().Find("Player")->GetComponent<SpriteRenderer>();
  sr->size = {3, 3};
  auto shot = [&](const char* sprite, bool flip, const char* name) {
    sr->sprite = AssetRef{sprite};
    sr->flipX = flip;
    return std::make_unique<test::Picture>(Shot(name));
  };
  const auto facingLeft = shot("sprites/enemy_boss", true, "flipped.png");
  const auto leftPicture = shot("sprites/enemy_boss@left", false, "left.png");
  const auto facingRight = shot("sprites/enemy_boss", false, "right.png");
  ASSERT_TRUE(facingLeft->ok() && leftPicture->ok() && facingRight->ok());
  int differ = 0, turned = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const test::Rgba a = facingLeft->At(x, y), b = leftPicture->At(x, y), c = facingRight->At(x, y);
      differ += !test::Near(a, b.r, b.g, b.b, 0);
      turned += !test::Near(a, c.r, c.g, c.b, 0);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(turned, 100);
}

TEST_F(SdlRenderTest, SceneWithoutCameraShowsTheStageWidth) {
  DrawList frame;
  frame.screenWidth = 540;
  frame.screenHeight = 960;
  const CameraView v = SdlRenderBackend::EffectiveCamera(frame);
  EXPECT_NEAR(v.orthographicSize * 2.0f * 540.0f / 960.0f, 6.75f, 1e-4f);
  frame.camera.present = true;
  frame.camera.orthographicSize = 3.0f;
  EXPECT_EQ(SdlRenderBackend::EffectiveCamera(frame).orthographicSize, 3.0f);
}

TEST(SdlWindow, LetterboxKeepsThePortraitAspect) {
  struct Case {
    int w, h;
    Rect want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {1000, 960, {230, 0, 540, 960}},  // wide window: bars left and right
      {540, 1200, {0, 120, 540, 960}},  // tall window: bars above and below
      {0, 100, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Rect r = SdlWindow::Letterbox(c.w, c.h);
    EXPECT_EQ(r, c.want) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace bh
