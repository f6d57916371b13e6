/*
 * Places rectangles by anchors, pivot, position and size delta under a scaled canvas, and checks
 * them in canvas units and in screen pixels. Rectangles are read after the screen size or canvas
 * settings change and must follow them. The last test finds the same screen rectangle in the
 * world's JSON snapshot.
 */
#include <gtest/gtest.h>

#include "app/Snapshot.h"
#include "platform/ui/UiTestSupport.h"

namespace bh::test {

class RectTransformTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
  }
};

TEST_F(RectTransformTest, CanvasScalesReferenceRectOntoTwoScreens) {
  GameObject& canvas = MakeCanvas(world());
  // The knob area: 360 x 360 canvas units, centred 300 units above the bottom centre.
  GameObject& knob = world().CreateObject("Knob", &canvas);
  auto& rt = knob.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.0f};
  rt.anchoredPosition = {0, 300};
  rt.sizeDelta = {360, 360};
  // A bar stretched across the top with 20-unit margins.
  GameObject& bar = world().CreateObject("Bar", &canvas);
  auto& br = bar.AddComponent<RectTransform>();
  br.anchorMin = {0, 1};
  br.anchorMax = {1, 1};
  br.pivot = {0.5f, 1};
  // Between spread anchors the delta is added to the parent's width: 1080 - 40 = 1040, and the
  // centred pivot leaves 20 on each side.
  br.sizeDelta = {-40, 100};

  struct Case {
    int w, h;
    Rect knobScreen, barCanvas;
  };
  const Case cases[] = {
      {1080, 1920, {360, 120, 360, 360}, {20, 1820, 1040, 100}},
      // Half-size phone: everything halves on screen; canvas units stay the reference.
      {540, 960, {180, 60, 180, 180}, {20, 1820, 1040, 100}},
      // Taller phone matched on width: the canvas grows to 1080 x 2340 units.
      {720, 1560, {240, 80, 240, 240}, {20, 2240, 1040, 100}},
  };
  for (const Case& c : cases) {
    world().SetScreenSize(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(rt.ScreenRect(), c.knobScreen);
    EXPECT_EQ(br.CanvasRect(), c.barCanvas);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->canvasSize().x, 1080.0f);
  }
}

TEST_F(RectTransformTest, MatchHeightAndNestedRectangles) {
  GameObject& canvas = MakeCanvas(world());
  // 1 scales by height alone: 1920 / 1920 = 1, so the canvas widens to 1200 units. Matching width
  // would scale by 1200 / 1080.
  canvas.GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;
  world().SetScreenSize(1200, 1920);  // wider than the reference: height decides
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->canvasSize().x, 1200.0f);
  GameObject& panel = MakePanel(world(), canvas, "Panel", {600, 960}, {750, 1350});
  GameObject& child = world().CreateObject("Row", &panel);
  auto& rt = child.AddComponent<RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0, 1};
  rt.anchoredPosition = {10, -50};
  rt.sizeDelta = {-20, 100};
  // The panel's left edge is 600 - 375 = 225 and its top 960 + 675 = 1635. So x is 225 + 10, the
  // width 750 - 20, and y 1635 - 50 - 100 = 1485.
  EXPECT_EQ(rt.CanvasRect(), (Rect{235, 1485, 730, 100}));
}

TEST_F(RectTransformTest, RunnerDumpCarriesScreenRects) {
  world().SetScreenSize(540, 960);
  GameObject& canvas = MakeCanvas(world());
  MakePanel(world(), canvas, "Panel", {540, 960}, {200, 100});
  json dump = SnapshotWorld(world());
  json panel;
  for (auto& o : dump["scenes"][0]["objects"])
    if (o["path"] == "Canvas/Panel") panel = o;
  // Still null if no object had that path.
  ASSERT_FALSE(panel.is_null());
  EXPECT_EQ(panel["components"][0]["type"], "RectTransform");
  // Canvas (440, 910), 200 x 100, halved.
  EXPECT_EQ(panel["components"][0]["screenRect"], json::parse("[220, 455, 100, 50]"));
}

}  // namespace bh::test
