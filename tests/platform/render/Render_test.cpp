#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RecordingRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TilemapRenderer.h"

namespace bh::test {

class RenderTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
  }
  const DrawList& Drawn() {
    return static_cast<RecordingRenderBackend&>(world().GetSubsystem<RenderSystem>()->backend()).last();
  }
  SpriteRenderer& Sprite(const std::string& name, const std::string& layer, int order, float z = 0) {
    GameObject& g = world().CreateObject(name);
    g.transform().SetPosition(Vec3(0, 0, z));
    auto& s = g.AddComponent<SpriteRenderer>();
    s.sortingLayer = layer;
    s.sortingOrder = order;
    return s;
  }
};

TEST_F(RenderTest, SpriteBoundsFollowScaleAndRotation) {
  auto& s = Sprite("box", "Default", 0);
  s.size = {1.0f, 0.5f};
  s.transform().SetPosition(Vec3(2, 3, 0));
  s.transform().SetLocalScale(Vec3(2, 2, 1));
  Bounds b = s.bounds();
  EXPECT_FLOAT_EQ(b.size.x, 2.0f);
  EXPECT_FLOAT_EQ(b.size.y, 1.0f);
  EXPECT_FLOAT_EQ(b.center.x, 2.0f);
  s.transform().SetEulerAngles(Vec3(0, 0, 90));
  b = s.bounds();
  EXPECT_NEAR(b.size.x, 1.0f, 1e-5);
  EXPECT_NEAR(b.size.y, 2.0f, 1e-5);
  EXPECT_NEAR(b.center.y, 3.0f, 1e-5);
}

TEST_F(RenderTest, DrawListIsOrderedByLayerOrderAndDepth) {
  Sprite("front", "Foreground", 0);
  Sprite("back", "Background", 5);
  Sprite("mid-near", "Default", 1, -1.0f);
  Sprite("mid-far", "Default", 1, 2.0f);
  Sprite("mid-low", "Default", 0);
  auto& line = world().CreateObject("aim").AddComponent<LineRenderer>();
  line.sortingLayer = "Effect";
  line.SetPositions({{0, 0, 0}, {1, 2, 0}});
  Step();
  std::vector<std::string> order;
  for (auto& i : Drawn().items) order.push_back(i.objectPath());
  EXPECT_EQ(order, (std::vector<std::string>{"back", "mid-low", "mid-far", "mid-near", "front", "aim"}));
  EXPECT_EQ(Drawn().items.back().kind, DrawKind::Line);
  EXPECT_EQ(Drawn().items.back().points.size(), 2u);
}

TEST_F(RenderTest, MaterialsComeFromContentAndUnknownOnesAreFlagged) {
  auto& lib = world().GetSubsystem<RenderSystem>()->materials(world());
  for (const char* m : {"nomal", "stop", "death", "invincible", "star"}) EXPECT_NE(lib.Find(m), nullptr) << m;
  EXPECT_EQ(lib.Find("stop")->shader, MaterialShader::Grayscale);
  auto& a = Sprite("a", "Default", 0);
  a.material = {"death"};
  a.color = Color(1, 0, 0, 1);
  a.flipX = true;
  auto& b = Sprite("b", "Default", 1);
  b.material = {"shiny"};
  auto& tiles = world().CreateObject("tiles").AddComponent<TilemapRenderer>();
  tiles.material = {"stop"};
  tiles.textureOffset = {0.25f, 0};
  Step();
  auto* recorder = &static_cast<RecordingRenderBackend&>(world().GetSubsystem<RenderSystem>()->backend());
  ASSERT_EQ(recorder->ItemsOf("a").size(), 1u);
  const DrawItem& da = *recorder->ItemsOf("a")[0];
  EXPECT_EQ(da.material, "death");
  EXPECT_TRUE(da.materialKnown);
  EXPECT_TRUE(da.flipX);
  EXPECT_EQ(da.color, Color(1, 0, 0, 1));
  EXPECT_FALSE(recorder->ItemsOf("b")[0]->materialKnown);
  EXPECT_EQ(recorder->ItemsOf("tiles")[0]->material, "stop");
  EXPECT_EQ(recorder->ItemsOf("tiles")[0]->textureOffset, Vec2(0.25f, 0));
}

TEST_F(RenderTest, OrthographicCameraShowsTheSameWidthOnEveryScreen) {
  GameObject& g = world().CreateObject("Main Camera");
  g.SetTag("MainCamera");
  auto& cam = g.AddComponent<Camera>();
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{750, 1334}}) {
    Screen::SetSize(w, h);
    const float rate = static_cast<float>(h) / static_cast<float>(w);
    cam.orthographicSize = rate * 54 * 0.0625f;
    const Vec3 left = cam.ScreenToWorldPoint({0, 0, 0});
    const Vec3 right = cam.ScreenToWorldPoint({static_cast<float>(w), static_cast<float>(h), 0});
    EXPECT_NEAR(right.x - left.x, 6.75f, 1e-4) << w << "x" << h;
    const Vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint({100, 200, 0}));
    EXPECT_NEAR(back.x, 100.0f, 1e-3);
    EXPECT_NEAR(back.y, 200.0f, 1e-3);
  }
  EXPECT_EQ(Camera::main(), &cam);
  Step();
  EXPECT_TRUE(Drawn().camera.present);
}

TEST_F(RenderTest, HeadlessFramesBuildTheListOnlyWhenItIsAskedFor) {
  Sprite("a", "Default", 0);
  Step();
  auto& rs = *world().GetSubsystem<RenderSystem>();
  auto& recorder = static_cast<RecordingRenderBackend&>(rs.backend());
  EXPECT_EQ(recorder.framesPresented(), 1);
  EXPECT_EQ(rs.drawItemCount(), 0u) << "nobody looked: nothing built";
  ASSERT_EQ(Drawn().items.size(), 1u);
  EXPECT_EQ(&Drawn(), &rs.CurrentDrawList(world())) << "the recorder shows the kept list, not a copy";
  world().CreateObject("b").AddComponent<SpriteRenderer>();
  EXPECT_EQ(Drawn().items.size(), 1u) << "the frame's list stands until the next frame";
  Step();
  EXPECT_EQ(Drawn().items.size(), 2u);
}

TEST_F(RenderTest, RenderersOutsideTheCameraViewAreLeftOut) {
  GameObject& g = world().CreateObject("Main Camera");
  g.SetTag("MainCamera");
  g.AddComponent<Camera>().orthographicSize = 5.0f;  // 1080x1920: 2.81 units either side
  Sprite("centre", "Default", 0);
  Sprite("right", "Default", 0).transform().SetPosition(Vec3(4, 0, 0));
  Sprite("edge", "Default", 0).transform().SetPosition(Vec3(3.2f, 4.9f, 0));
  Sprite("below", "Default", 0).transform().SetPosition(Vec3(0, -8, 0));
  auto& wide = Sprite("wide", "Default", 0);
  wide.transform().SetPosition(Vec3(12, 0, 0));
  wide.size = {30, 1};
  auto& tiles = world().CreateObject("tiles").AddComponent<TilemapRenderer>();
  tiles.transform().SetPosition(Vec3(50, 50, 0));
  Step();
  std::vector<std::string> drawn;
  for (auto& i : Drawn().items) drawn.push_back(i.objectPath());
  EXPECT_EQ(drawn, (std::vector<std::string>{"centre", "edge", "wide", "tiles"}));
  g.transform().SetPosition(Vec3(0, -8, 0));
  Step();
  drawn.clear();
  for (auto& i : Drawn().items) drawn.push_back(i.objectPath());
  EXPECT_EQ(drawn, (std::vector<std::string>{"below", "tiles"})) << "the view follows the camera";
}

TEST_F(RenderTest, SafeAreaDefaultsToTheScreenAndRejectsAreasOutsideIt) {
  const Rect full{0, 0, 1080, 1920};
  EXPECT_EQ(Screen::safeArea(), full);
  const Rect notch{0, 100, 1080, 1700};
  Screen::SetSafeArea(notch);
  EXPECT_EQ(Screen::safeArea(), notch);
  Screen::SetSafeArea(Rect{0, 0, 2000, 1920});
  EXPECT_EQ(Screen::safeArea(), full);
  Screen::SetSafeArea(notch);
  Screen::SetSize(720, 1280);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 720, 1280})) << "a safe area that no longer fits is dropped";
  EXPECT_EQ(Screen::currentResolution().width, 720);
}

TEST_F(RenderTest, ParticleStubPlaysForItsDurationUnlessLooping) {
  auto& once = world().CreateObject("hit").AddComponent<ParticleSystem>();
  once.duration = 0.5f;
  auto& looped = world().CreateObject("aura").AddComponent<ParticleSystem>();
  looped.duration = 0.5f;
  looped.loop = true;
  EXPECT_TRUE(once.isPlaying()) << "plays on awake";
  Step(40);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  looped.Stop();
  EXPECT_FALSE(looped.isPlaying());
}

TEST_F(RenderTest, LocalSpaceLinePointsFollowTheObject) {
  GameObject& g = world().CreateObject("line");
  g.transform().SetPosition(Vec3(1, 2, 0));
  auto& l = g.AddComponent<LineRenderer>();
  l.useWorldSpace = false;
  l.SetPositionCount(2);
  l.SetPosition(1, {0, 3, 0});
  l.SetPosition(5, {9, 9, 9});  // ignored, logged
  auto pts = l.WorldPoints();
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], Vec3(1, 2, 0));
  EXPECT_EQ(pts[1], Vec3(1, 5, 0));
}

}  // namespace bh::test
