#include "platform/sdl/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Hand-made draw lists on an offscreen 270x480 picture, no world: orthographicSize 6, so 40
// pixels a unit with the origin at the picture's centre.
class SdlDrawListTest : public testing::Test {
 protected:
  static constexpr int SW = 270, SH = 480;
  static WindowOptions Options() {
    test::UseOffscreenVideo();
    WindowOptions wo;
    wo.width = SW;
    wo.height = SH;
    wo.offscreen = true;
    return wo;
  }
  static DrawList Frame(Color background) {
    DrawList frame;
    frame.screenWidth = SW;
    frame.screenHeight = SH;
    frame.camera.present = true;
    frame.camera.orthographicSize = 6;
    frame.camera.background = background;
    return frame;
  }
  /// Presents `frame` through `b` and writes it to `name` in the test's temporary folder.
  static std::string Shot(SdlRenderBackend& b, const DrawList& frame, const std::string& name) {
    const std::string file = testing::TempDir() + name;
    b.RequestScreenshot(file);
    b.Present(frame);
    return file;
  }
  SdlWindow window{Options()};
  SdlRenderBackend backend{window, nullptr};
};

// What is skipped must be what cannot show: sprites wholly outside the picture (a side wall
// thousands of pixels tall beside it) and wholly transparent ones; a sprite that reaches in
// by a few pixels, or whose turned corner does, still draws.
TEST_F(SdlDrawListTest, SkipsOnlyWhatCannotShow) {
  const float half = SW / 2.0f / 40.0f;  // orthographicSize 6 over 480 pixels: 40 a unit
  struct Case {
    const char* what;
    float x, y, w, h, rotation, alpha;
    bool drawn;
    int redX;  ///< a picture column that is red when drawn (-1: none checked)
  } cases[] = {
      {"wall beside the left edge", -half - 0.6f, 0, 1, 400, 0, 1, false, -1},
      {"wall beside the right edge", half + 0.6f, 0, 1, 400, 0, 1, false, -1},
      {"below the picture", 0, -6.6f, 1, 1, 0, 1, false, -1},
      {"reaching in by 4 pixels", -half - 0.4f, 0, 1, 400, 0, 1, true, 2},
      {"turned, its corner reaching in", -half - 0.55f, 0, 1, 1, 45, 1, true, 0},
      {"wholly transparent", 0, 0, 2, 2, 0, 0, false, -1},
      {"in view", 0, 0, 2, 2, 0, 1, true, SW / 2},
  };
  for (const Case& c : cases) {
    DrawList frame = Frame({0, 0, 0, 1});
    DrawItem item;
    item.position = {c.x, c.y, 0};
    item.size = {c.w, c.h};
    item.rotation = c.rotation;
    item.color = {1, 0, 0, c.alpha};
    frame.items.push_back(item);
    const std::string file = Shot(backend, frame, "culling.png");
    EXPECT_EQ(backend.drawCalls(), c.drawn ? 2u : 1u) << c.what;  // the background, then the sprite
    if (c.redX < 0) continue;
    test::Picture pic(file);
    ASSERT_TRUE(pic.ok());
    const int y = c.rotation != 0 ? SH / 2 : SH / 2 - 40;
    EXPECT_TRUE(test::Near(pic.At(c.redX, y), 255, 0, 0)) << c.what;
  }
}

// A large translucent fill (a window's dim layer) is drawn as blocks of its colour: every
// pixel of its rectangle takes its opacity, none beyond it, seams between blocks included.
TEST_F(SdlDrawListTest, TranslucentFillsCoverTheirRectangleAtTheirOpacity) {
  struct Case {
    const char* what;
    int left, top, w, h;  ///< picture pixels
  } cases[] = {
      {"the whole picture, more than one block each way", 0, 0, SW, SH},
      {"a panel inside it", 20, 40, 200, 300},
      {"small: an ordinary fill", 30, 50, 40, 20},
  };
  for (const Case& c : cases) {
    DrawList frame = Frame({1, 1, 1, 1});
    DrawItem item;
    item.position = {(c.left + c.w * 0.5f - SW * 0.5f) / 40.0f, (SH * 0.5f - c.top - c.h * 0.5f) / 40.0f, 0};
    item.size = {c.w / 40.0f, c.h / 40.0f};
    item.color = {0, 0, 0, 0.6f};
    frame.items.push_back(item);
    test::Picture pic(Shot(backend, frame, "fills.png"));
    ASSERT_TRUE(pic.ok());
    const int right = c.left + c.w - 1, bottom = c.top + c.h - 1;
    const int inside[][2] = {{c.left, c.top}, {right, bottom}, {c.left, bottom}, {right, c.top},
                             {std::min(right, c.left + 256), std::min(bottom, c.top + 256)}};
    for (const auto& xy : inside)
      EXPECT_TRUE(test::Near(pic.At(xy[0], xy[1]), 102, 102, 102, 2)) << c.what << " at " << xy[0] << "," << xy[1];
    const int outside[][2] = {{c.left - 1, c.top}, {right + 1, bottom}, {c.left, c.top - 1}, {right, bottom + 1}};
    for (const auto& xy : outside) {
      if (xy[0] < 0 || xy[0] >= SW || xy[1] < 0 || xy[1] >= SH) continue;
      EXPECT_TRUE(test::Near(pic.At(xy[0], xy[1]), 255, 255, 255, 0)) << c.what << " at " << xy[0] << "," << xy[1];
    }
  }
}

// A stretched sprite with an opaque middle is drawn as that middle copied from a texture in the
// window's format and its edges blended: the picture must be that of one blended copy, pixel
// for pixel, over whatever lies beneath (a translucent fill behind it, the background), also
// when only a part of it is redrawn (the fill moved under it).
TEST_F(SdlDrawListTest, OpaqueMiddlesCopiedApartMatchOneBlendedCopy) {
  struct Case {
    const char* image;
    float w, h;  ///< units, 40 pixels each
  } cases[] = {{"sprites/coin", 2, 2}, {"sprites/slab_stone", 3, 1.5f}, {"sprites/bedrock", 2.5f, 2}};
  SdlWindow refWindow(Options());
  SdlTextureCache ref(refWindow.renderer(), GeneratedAssets(GeneratedAssets::DefaultRoot()));
  for (const Case& c : cases) {
    const int w = static_cast<int>(std::lround(c.w * 40)), h = static_cast<int>(std::lround(c.h * 40));
    SDL_Texture* scaled = ref.Scaled(ref.Get(c.image, TextureVariant::Normal), w, h);
    ASSERT_NE(ref.OpaqueCore(scaled), nullptr) << c.image << " has an opaque middle to copy apart";
    for (const float fillX : {-1.0f, -0.75f}) {
      DrawList frame = Frame({0.2f, 0.5f, 0.3f, 1});
      DrawItem under;  // a translucent fill behind the sprite's left half
      under.position = {fillX, 0, 0};
      under.size = {2, 4};
      under.color = {1, 0.2f, 0.1f, 0.7f};
      DrawItem item;
      item.image = c.image;
      item.size = {c.w, c.h};
      frame.items = {under, item};
      test::Picture got(Shot(backend, frame, "cores.png"));
      ASSERT_TRUE(got.ok());

      SDL_Renderer* r = refWindow.renderer();
      refWindow.BeginFrame();
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 51, 128, 77, 255);
      SDL_RenderClear(r);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, 255, 51, 26, 179);
      const SDL_Rect fill{SW / 2 + static_cast<int>(fillX * 40) - 40, SH / 2 - 80, 80, 160};
      SDL_RenderFillRect(r, &fill);
      const SDL_Rect at{(SW - w) / 2, (SH - h) / 2, w, h};
      SDL_RenderCopy(r, scaled, nullptr, &at);
      const std::string file = testing::TempDir() + "cores-ref.png";
      ASSERT_TRUE(refWindow.SaveScreenshot(file));
      refWindow.EndFrame();
      test::Picture want(file);
      ASSERT_TRUE(want.ok());
      int differ = 0;
      for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) {
          const test::Rgba p = got.At(x, y), q = want.At(x, y);
          differ += p.r != q.r || p.g != q.g || p.b != q.b;
        }
      EXPECT_EQ(differ, 0) << c.image << " with the fill at " << fillX;
      if (fillX != -1.0f) {
        EXPECT_LT(backend.lastRedrawn(), 1.0) << "only a part redrawn";
      }
    }
  }
}

// The software renderer keeps the window's pixels, so a frame redraws only where its drawing
// differs from the last one. Whatever changes (a sprite moved, hidden, drawn in another order,
// the camera), the picture must be the one a full redraw makes, pixel for pixel.
TEST_F(SdlDrawListTest, RedrawsOnlyWhatChangedAndMatchesAFullRedraw) {
  ASSERT_TRUE(window.software());
  SdlWindow fresh(Options());

  auto sprite = [](const char* image, float x, float y, Color c = Color::White()) {
    DrawItem item;
    item.image = image;
    item.position = {x, y, 0};
    item.size = {1, 1};
    item.color = c;
    return item;
  };
  DrawList frame = Frame({0.1f, 0.1f, 0.2f, 1});
  for (int i = 0; i < 6; ++i) frame.items.push_back(sprite("sprites/coin", -2.5f + static_cast<float>(i), 2));
  frame.items.push_back(sprite("", -2, -2, {1, 0, 0, 0.8f}));  // the one that moves, a translucent fill
  const std::size_t mover = frame.items.size() - 1;

  int step = 0;
  auto same = [&](const char* what) {
    const std::string n = std::to_string(step++) + ".png";
    SdlRenderBackend full(fresh, nullptr);  // a new backend draws everything
    test::Picture pa(Shot(backend, frame, "kept" + n)), pb(Shot(full, frame, "fresh" + n));
    EXPECT_TRUE(pa.ok() && pb.ok());
    int differ = 0;
    for (int y = 0; y < SH; ++y)
      for (int x = 0; x < SW; ++x) {
        const test::Rgba p = pa.At(x, y), q = pb.At(x, y);
        differ += p.r != q.r || p.g != q.g || p.b != q.b;
      }
    EXPECT_EQ(differ, 0) << what;
    return backend.lastRedrawn();
  };
  EXPECT_EQ(same("first frame"), 1.0);
  EXPECT_EQ(same("nothing changed"), 0.0);
  frame.items[mover].position = {1, -3, 0};
  const double moved = same("moved");
  EXPECT_GT(moved, 0.0);
  EXPECT_LT(moved, 0.1);
  frame.items.erase(frame.items.begin() + 2);  // a coin hidden
  EXPECT_LT(same("hidden"), 0.1);
  frame.items[mover - 1].position = {0.5f, 2, 0};  // the red fill over the fourth coin, drawn after it
  same("over a coin");
  std::swap(frame.items[3], frame.items[mover - 1]);  // now drawn before it: the coin on top
  same("order swapped");
  frame.items[0].color = {1, 1, 1, 0.5f};
  same("faded");
  frame.camera.position = {0.3f, 0.2f, -10};
  EXPECT_GT(same("camera moved"), moved);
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
