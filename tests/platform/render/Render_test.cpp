/*
 * Exercises the render components and the sorted, culled draw list built from them. Most tests
 * create objects in a fresh world, step a frame, then read the list through the recording backend,
 * which has it built only when asked. The list then stands until the next step, so a change must
 * be followed by a step before it can show. The longest test keeps one render system through a
 * chain of changes and compares its list with one built from scratch after each. Bounds, camera
 * conversion, safe area and particle timing are checked directly, without the list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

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
  // The base setup has to run first; the world is then made here, so a test body can create
  // objects straight away.
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
  }
  // The cast holds only while the world's render system uses the recording backend. Asking for the
  // last list is what triggers the build, and the result is a reference to the kept list, so its
  // contents may change after the next step.
  const DrawList& Drawn() {
    return static_cast<RecordingRenderBackend&>(world().GetSubsystem<RenderSystem>()->backend()).last();
  }
  // The returned reference belongs to the new object and dies with it. z feeds the depth sort, and
  // a later SetPosition replaces it.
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
  // Size times scale: 1.0 x 2 = 2 wide and 0.5 x 2 = 1 high.
  EXPECT_FLOAT_EQ(b.size.x, 2.0f);
  EXPECT_FLOAT_EQ(b.size.y, 1.0f);
  EXPECT_FLOAT_EQ(b.center.x, 2.0f);
  s.transform().SetEulerAngles(Vec3(0, 0, 90));
  b = s.bounds();
  // A quarter turn swaps the extents of the axis-aligned box, from 2 x 1 to 1 x 2, while the
  // centre stays put. The tolerance is there because the sine and cosine of 90 degrees are not
  // exact in floats.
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
  // Layer outranks order, so "back" comes first despite its order of 5. Within Default the lower
  // order wins, and at equal order the larger z is drawn earlier: 2 before -1, which puts the
  // nearer sprite on top.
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
  // An unknown material does not drop the sprite: its item is still in the list, with
  // materialKnown false.
  b.material = {"shiny"};
  auto& tiles = world().CreateObject("tiles").AddComponent<TilemapRenderer>();
  tiles.material = {"stop"};
  tiles.textureOffset = {0.25f, 0};
  Step();
  auto* recorder = &static_cast<RecordingRenderBackend&>(world().GetSubsystem<RenderSystem>()->backend());
  // Stops the test before the [0] below could index an empty result.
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
    // The visible width is 2 x size x w / h, so scaling the size by h / w cancels the aspect: 2 x
    // 54 x 0.0625 = 6.75 on each screen. At 1080x1920 the size is 6, and at 1080x2400 it is 7.5.
    cam.orthographicSize = rate * 54 * 0.0625f;
    const Vec3 left = cam.ScreenToWorldPoint({0, 0, 0});
    const Vec3 right = cam.ScreenToWorldPoint({static_cast<float>(w), static_cast<float>(h), 0});
    EXPECT_NEAR(right.x - left.x, 6.75f, 1e-4) << w << "x" << h;
    // Converting to world space and back must return the same pixel, so the two conversions have
    // to stay exact inverses.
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
  // This must come before the first Drawn() call, because that call builds the list and would
  // change the count.
  EXPECT_EQ(rs.drawItemCount(), 0u) << "nobody looked: nothing built";
  ASSERT_EQ(Drawn().items.size(), 1u);
  EXPECT_EQ(&Drawn(), &rs.CurrentDrawList(world())) << "the recorder shows the kept list, not a copy";
  // Added after the frame's list was built, so it may appear only once another step has run.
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
  // The centre lies past 2.81 and the sprite does not reach back into the view. The next one is
  // also centred outside, at 3.2, yet is kept because its bounds overlap the edge: culling goes by
  // bounds, not by centre.
  Sprite("right", "Default", 0).transform().SetPosition(Vec3(4, 0, 0));
  Sprite("edge", "Default", 0).transform().SetPosition(Vec3(3.2f, 4.9f, 0));
  Sprite("below", "Default", 0).transform().SetPosition(Vec3(0, -8, 0));
  auto& wide = Sprite("wide", "Default", 0);
  wide.transform().SetPosition(Vec3(12, 0, 0));
  // Spans x from 12 - 15 = -3 to 27, so it covers the whole view width although its centre is far
  // outside.
  wide.size = {30, 1};
  auto& tiles = world().CreateObject("tiles").AddComponent<TilemapRenderer>();
  // Tile maps are not culled: this one sits far from the view and is still expected in both lists.
  tiles.transform().SetPosition(Vec3(50, 50, 0));
  Step();
  std::vector<std::string> drawn;
  for (auto& i : Drawn().items) drawn.push_back(i.objectPath());
  EXPECT_EQ(drawn, (std::vector<std::string>{"centre", "edge", "wide", "tiles"}));
  // The view now covers y from -13 to -3, which takes in "below" and loses the sprites near y = 0,
  // including the wide one.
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
  // 2000 is wider than the 1080 screen, so the area is refused and the earlier notch is not kept
  // either: the result is the full screen.
  Screen::SetSafeArea(Rect{0, 0, 2000, 1920});
  EXPECT_EQ(Screen::safeArea(), full);
  Screen::SetSafeArea(notch);
  // The notch is 1080 wide and cannot fit in 720, so the resize itself must discard it and fall
  // back to the new full screen.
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
  // The 40 frames together must outlast the 0.5 second duration, which takes more than 0.0125
  // seconds a frame.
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
  // Creates two points at the origin. Point 0 is never set, so it ends up at the object's own
  // position, (1, 2, 0).
  l.SetPositionCount(2);
  l.SetPosition(1, {0, 3, 0});
  l.SetPosition(5, {9, 9, 9});  // ignored, logged
  auto pts = l.WorldPoints();
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], Vec3(1, 2, 0));
  // Local (0, 3, 0) plus the object's (1, 2, 0).
  EXPECT_EQ(pts[1], Vec3(1, 5, 0));
}

// Every field, bitwise for numbers: the kept list must be what a fresh build gives.
std::string ItemDifference(const DrawItem& a, const DrawItem& b) {
  // Bitwise comparison is stricter than ==: 0.0 and -0.0 count as different, while a NaN matches
  // an identical NaN.
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  std::ostringstream d;
  if (a.kind != b.kind) d << " kind";
  if (a.renderer != b.renderer) d << " renderer";
  if (a.image != b.image) d << " image";
  if (a.material != b.material || a.materialKnown != b.materialKnown) d << " material";
  if (!same(a.color, b.color) || !same(a.endColor, b.endColor)) d << " colour";
  if (a.flipX != b.flipX || a.flipY != b.flipY) d << " flip";
  if (!same(a.position, b.position) || !same(a.rotation, b.rotation)) d << " pose";
  if (!same(a.size, b.size) || !same(a.bounds, b.bounds)) d << " size";
  if (!same(a.textureOffset, b.textureOffset)) d << " textureOffset";
  // The sizes are compared first so that memcmp never reads past the shorter array, and empty
  // arrays skip it because their data pointer may be null.
  if (a.points.size() != b.points.size() ||
      (!a.points.empty() && std::memcmp(a.points.data(), b.points.data(), a.points.size() * sizeof(Vec3)) != 0))
    d << " points";
  if (!same(a.startWidth, b.startWidth) || !same(a.endWidth, b.endWidth)) d << " width";
  if (a.sortingLayer != b.sortingLayer || a.sortingOrder != b.sortingOrder) d << " sorting";
  // Empty means equal. Otherwise every differing group is named, so one failure shows all that
  // went stale.
  return d.str();
}

// Guards the reuse of a draw list between frames: whatever is kept must equal a full rebuild, item
// by item and in the same order. A new way to change a renderer, transform or camera deserves an
// entry in the table.
TEST_F(RenderTest, KeptListMatchesAFreshBuildThroughChanges) {
  Log::SetEchoLevel(LogLevel::Error);  // the fresh builds warn about the unknown names again
  GameObject& camera = world().CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>().orthographicSize = 5.0f;  // 2.81 units either side
  auto& a = Sprite("a", "Default", 0);
  auto& b = Sprite("b", "Foreground", 1);
  auto& child = Sprite("child", "Default", 2);
  child.gameObject().SetParent(&a.gameObject());
  // Set after parenting, so the offset is relative to a and the child travels with it.
  child.transform().SetLocalPosition(Vec3(1, 0, 0));
  auto& far = Sprite("far", "Default", 0);
  // Starts outside the view, which reaches only 5 units up, so that a later change can bring it
  // in.
  far.transform().SetPosition(Vec3(0, 20, 0));
  auto& line = world().CreateObject("aim").AddComponent<LineRenderer>();
  line.sortingLayer = "Effect";
  line.SetPositions({{0, 0, 0}, {1, 2, 0}});
  auto& local = world().CreateObject("trail").AddComponent<LineRenderer>();
  local.useWorldSpace = false;
  local.SetPositions({{0, 0, 0}, {0, 1, 0}});
  // This line follows b, so moving, turning or disabling b is tested together with a dependent set
  // of points.
  local.gameObject().SetParent(&b.gameObject());
  auto& tiles = world().CreateObject("tiles").AddComponent<TilemapRenderer>();
  // Entries stay after their objects are destroyed, so indices remain stable for the later
  // changes, but a destroyed entry must not be used again.
  std::vector<GameObject*> crowd;
  // Numbers names from the crowd's current size, so a second call continues with crowd24 while its
  // positions start over. Orders cycle through 0, 1 and 2, so many sprites tie and the order among
  // ties is compared too.
  auto addCrowd = [&](int n) {
    for (int i = 0; i < n; ++i) {
      auto& s = Sprite("crowd" + std::to_string(crowd.size()), "Default", i % 3, 0.1f * static_cast<float>(i % 4));
      s.transform().SetPosition(Vec3(-2.0f + 0.2f * static_cast<float>(i), 0.5f * static_cast<float>(i % 5), 0));
      crowd.push_back(&s.gameObject());
    }
  };

  struct Change {
    const char* what;
    std::function<void()> apply;
    int unseenFrames = 0;  // frames stepped first with nobody asking for the list
  };
  // The entries are cumulative and their order matters: "and back" undoes the move before it, and
  // the destroy steps rely on the 24 sprites added earlier. Index 3, then 4 to 21, then 22 are
  // destroyed, each once. The widened line starts about 5.19 units outside the view edge (8 -
  // 2.81), a gap its new width of 12 can bridge.
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"a sprite moves", [&] { a.transform().SetPosition(Vec3(-1, 1, 0)); }},
      {"a parent carries its child out of view", [&] { a.transform().SetPosition(Vec3(-9, 1, 0)); }},
      {"and back", [&] { a.transform().SetPosition(Vec3(-1, 1, 0)); }},
      {"a sprite comes into view", [&] { far.transform().SetPosition(Vec3(0, 2, 0)); }},
      {"a sprite leaves the view", [&] { b.transform().SetPosition(Vec3(9, 0, 0)); }},
      {"and comes back", [&] { b.transform().SetPosition(Vec3(1, -1, 0)); }},
      {"layer", [&] { a.sortingLayer = "Background"; }},
      {"unknown layer", [&] { far.sortingLayer = "Nowhere"; }},
      {"order", [&] { b.sortingOrder = -4; }},
      {"depth", [&] { child.transform().SetLocalPosition(Vec3(1, 0, 3)); }},
      {"look", [&] { a.color = Color(1, 0, 0, 0.5f); a.flipY = true; a.textureOffset = {0.5f, 0}; }},
      {"material, then an unknown one", [&] { a.material = {"stop"}; b.material = {"shiny"}; }},
      {"size and draw shift", [&] { far.size = {2, 0.5f}; far.drawShift = {0.1f, 0}; }},
      {"turned about y", [&] { b.transform().SetEulerAngles(Vec3(0, 180, 0)); }},
      {"a longer sprite path", [&] { a.sprite.path = std::string(200, 'p') + ".png"; }},
      {"disabled", [&] { b.SetEnabled(false); }},
      {"enabled", [&] { b.SetEnabled(true); }},
      {"object deactivated", [&] { a.gameObject().SetActive(false); }},
      {"object reactivated", [&] { a.gameObject().SetActive(true); }},
      {"renderers added", [&] { addCrowd(24); }},
      {"reparented", [&] { child.gameObject().SetParent(&b.gameObject()); }},
      {"one destroyed", [&] { world().Destroy(crowd[3]); }},
      {"many destroyed in a row", [&] { for (int i = 4; i < 22; ++i) world().Destroy(crowd[i]); }},
      {"destroyed and added in one frame", [&] { world().Destroy(crowd[22]); addCrowd(2); }},
      {"line points", [&] { line.SetPositions({{-1, -1, 0}, {0, 1, 0}, {2, 2, 0}}); }},
      {"line out of view", [&] { line.SetPositions({{8, 0, 0}, {9, 1, 0}}); }},
      {"line widened into view", [&] { line.SetWidth(12.0f); }},
      {"local line's parent moves", [&] { b.transform().SetPosition(Vec3(-1, -2, 0)); }},
      {"tile map", [&] { tiles.textureOffset = {0, 0.25f}; tiles.material = {"stop"}; }},
      {"tile map disabled", [&] { tiles.SetEnabled(false); }},
      {"camera moves", [&] { camera.transform().SetPosition(Vec3(0, 3, -10)); }},
      {"frames nobody watched", [&] { a.transform().SetPosition(Vec3(0, 4, 0)); tiles.SetEnabled(true); }, 3},
      {"camera gone", [&] { world().Destroy(&camera); }},
      {"nothing again", [] {}},
  };
  auto& kept = *world().GetSubsystem<RenderSystem>();
  for (const Change& c : changes) {
    c.apply();
    // The step must follow the change, since a list already built stands until the next frame.
    // With unseenFrames at 3, four frames run and only the last is asked for its list, so changes
    // from skipped frames must not be lost.
    Step(1 + c.unseenFrames);
    const DrawList& got = kept.CurrentDrawList(world());
    // Built anew for each change, so it carries nothing over, and asked without a further step, so
    // both systems see the same world state.
    RenderSystem fresh;
    const DrawList& want = fresh.CurrentDrawList(world());
    // Ends the test on a length mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.items.size(), want.items.size()) << c.what;
    for (std::size_t i = 0; i < want.items.size(); ++i)
      EXPECT_EQ(ItemDifference(got.items[i], want.items[i]), "") << c.what << ": item " << i << " ("
                                                                  << want.items[i].objectPath() << ")";
    EXPECT_EQ(got.camera.present, want.camera.present) << c.what;
  }
}

TEST_F(RenderTest, LinesAreCulledByTheirPointsAndWidth) {
  GameObject& g = world().CreateObject("Main Camera");
  g.SetTag("MainCamera");
  g.AddComponent<Camera>().orthographicSize = 5.0f;  // 1080x1920: 2.81 units either side
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    float width;
    bool drawn;
  };
  // The first line has both ends outside the view, so the span between points must count, not just
  // the ends. The lines beside the view start at x = 5, about 2.19 past the edge: a width of 0.1
  // cannot bridge that, while 4 must. Half of 4 would fall short, so the cull margin has to exceed
  // half the width. A line without points is kept in the list.
  const Case cases[] = {
      {"crossing the view", {{-9, 0, 0}, {9, 0, 0}}, 0.1f, true},
      {"beside it", {{5, -1, 0}, {6, 1, 0}}, 0.1f, false},
      {"beside it, wide enough to reach in", {{5, -1, 0}, {6, 1, 0}}, 4.0f, true},
      {"above it", {{0, 8, 0}, {1, 9, 0}}, 0.1f, false},
      {"no points", {}, 0.1f, true},
  };
  for (const Case& c : cases) {
    // The case name doubles as the object name, which is how its items are found again after the
    // step.
    auto& l = world().CreateObject(c.name).AddComponent<LineRenderer>();
    l.SetPositions(c.points);
    l.SetWidth(c.width);
  }
  Step();
  auto& recorder = static_cast<RecordingRenderBackend&>(world().GetSubsystem<RenderSystem>()->backend());
  for (const Case& c : cases) EXPECT_EQ(!recorder.ItemsOf(c.name).empty(), c.drawn) << c.name;
}

}  // namespace bh::test
