/*
 * Feeds made-up touches to a UI world frame by frame and checks which object hears of them, in
 * what order, and what the widgets then do. The fixture's screen is half the canvas size, so a
 * touch at pixel (270, 480) lands on canvas point (540, 960). Frame() hands over the touches and
 * steps the world; PointerLog components append what reaches them to the fixture's log, which
 * tests compare whole or clear between gestures. Other tests read the state of real widgets
 * instead, or the list of graphics that touches are tested against.
 */
#include <gtest/gtest.h>

#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestSupport.h"

namespace bh::test {

/// Writes every pointer event it gets as "name:event:finger".
class PointerLog : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  explicit PointerLog(std::vector<std::string>* out) : out_(out) {}
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

 private:
  // Appends, so several objects sharing one vector keep the order of delivery between them; the
  // object's name tells them apart, as in "left:down:3".
  void Note(const char* what, const PointerEventData& e) {
    out_->push_back(gameObject().name() + ":" + what + ":" + std::to_string(e.pointerId));
  }
  // Not owned: the tests pass the fixture's log, shared by the PointerLogs of a test.
  std::vector<std::string>* out_;
};

class EventSystemTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
    world().SetScreenSize(540, 960);  // half scale: screen = canvas / 2
  }
  /// One frame with these touches (screen pixels).
  void Frame(std::vector<Touch> touches) {
    // The touches go in before the step, which is what turns them into events.
    world().input().SetFrameTouches(std::move(touches));
    Step();
  }
  static Touch T(int id, TouchPhase p, float x, float y) { return Touch{id, p, {x, y}, {0, 0}}; }
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, PressDragReleaseReachTopmostAndFollowThePress) {
  GameObject& canvas = MakeCanvas(world());
  GameObject& below = MakePanel(world(), canvas, "below", {540, 960}, {600, 600});
  GameObject& above = MakePanel(world(), canvas, "above", {540, 960}, {200, 200});  // later sibling: on top
  below.AddComponent<PointerLog>(&log);
  above.AddComponent<PointerLog>(&log);

  // Canvas (540, 960), the centre of both panels, so only the sibling order decides.
  Frame({T(0, TouchPhase::Began, 270, 480)});
  // Pixel 400 is canvas 800: past "above" (440 to 640) but still inside "below" (240 to 840),
  // which must hear nothing of it.
  Frame({T(0, TouchPhase::Moved, 400, 480)});  // leaves "above", still its drag
  Frame({T(0, TouchPhase::Ended, 400, 480)});  // released outside: no click
  EXPECT_EQ(log, (std::vector<std::string>{"above:down:0", "above:drag:0", "above:up:0"}));

  log.clear();
  // Pixel 200 is canvas 400, left of where "above" starts at 440.
  Frame({T(0, TouchPhase::Began, 200, 480)});  // only "below" is here
  // A finger at rest sends no drag, so the log below has no entry for this frame.
  Frame({T(0, TouchPhase::Stationary, 200, 480)});
  Frame({T(0, TouchPhase::Ended, 200, 480)});
  EXPECT_EQ(log, (std::vector<std::string>{"below:down:0", "below:up:0", "below:click:0"}));
}

TEST_F(EventSystemTest, HigherCanvasWinsAndNonTargetsAndHiddenLetTouchesThrough) {
  GameObject& top = MakeCanvas(world(), 5);
  GameObject& low = MakeCanvas(world(), 0);  // later in the hierarchy, lower sorting order
  MakePanel(world(), low, "low", {540, 960}, {400, 400}).AddComponent<PointerLog>(&log);
  GameObject& high = MakePanel(world(), top, "high", {540, 960}, {400, 400});
  high.AddComponent<PointerLog>(&log);
  Frame({T(0, TouchPhase::Began, 270, 480)});
  Frame({T(0, TouchPhase::Ended, 270, 480)});
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "high:down:0");

  struct Case {
    const char* what;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"not a raycast target", [&] { high.GetComponent<Image>()->raycastTarget = false; }},
      {"object inactive", [&] { high.SetActive(false); }},
      {"image disabled", [&] { high.GetComponent<Image>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undo the case before, so that each one hides "high" by its own means alone; apply() has to
    // come after these resets.
    high.SetActive(true);
    high.GetComponent<Image>()->raycastTarget = true;
    high.GetComponent<Image>()->SetEnabled(true);
    c.apply();
    log.clear();
    Frame({T(0, TouchPhase::Began, 270, 480)});
    Frame({T(0, TouchPhase::Ended, 270, 480)});
    ASSERT_FALSE(log.empty());
    // The first entry is enough: it names the object that took the press.
    EXPECT_EQ(log.front(), "low:down:0");
  }
}

// The graphics are found by a walk of the tree kept until the tree changes: after each change
// the collection must be what a first walk finds (flags and sorting orders read fresh).
TEST_F(EventSystemTest, CollectedGraphicsFollowEveryChange) {
  GameObject& a = MakeCanvas(world(), 0);
  GameObject& b = MakeCanvas(world(), 1);
  GameObject& a1 = MakePanel(world(), a, "a1", {100, 100}, {50, 50});
  GameObject& a2 = MakePanel(world(), a, "a2", {200, 100}, {50, 50});
  MakePanel(world(), b, "b1", {300, 100}, {50, 50});
  // Set by the first case below and used by the later ones that move and destroy it.
  GameObject* added = nullptr;
  // Steps once before collecting, so every case is judged after a frame has passed. Each name is
  // followed by a space, the last one too.
  auto names = [&] {
    Step();
    std::string out;
    for (Graphic* g : EventSystem::CollectGraphics(world())) out += g->gameObject().name() + " ";
    return out;
  };
  ASSERT_EQ(names(), "a1 a2 b1 ");
  // The cases build on each other and nothing is reset between them, so their order matters: a1,
  // disabled in the fourth, stays out of the list until the last one enables it again.
  struct Case {
    const char* what;
    std::function<void()> apply;
    const char* want;
  } cases[] = {
      {"object added", [&] { added = &MakePanel(world(), a, "a3", {1, 1}, {5, 5}); }, "a1 a2 a3 b1 "},
      {"object inactive", [&] { a2.SetActive(false); }, "a1 a3 b1 "},
      {"active again", [&] { a2.SetActive(true); }, "a1 a2 a3 b1 "},
      {"image disabled", [&] { a1.GetComponent<Image>()->SetEnabled(false); }, "a2 a3 b1 "},
      {"canvas disabled", [&] { b.GetComponent<Canvas>()->SetEnabled(false); }, "a2 a3 "},
      {"canvas sorted below", [&] {
         b.GetComponent<Canvas>()->SetEnabled(true);
         // Below canvas a's 0, so b1 moves from the end of the list to the front: lower canvases
         // are listed first.
         b.GetComponent<Canvas>()->sortingOrder = -1;
       }, "b1 a2 a3 "},
      {"moved to the other canvas", [&] { added->SetParent(&b); }, "b1 a3 a2 "},
      {"object destroyed", [&] { world().Destroy(added); }, "b1 a2 "},
      {"image destroyed", [&] { world().Destroy(a2.GetComponent<Image>()); }, "b1 "},
      {"image added", [&] {
         a1.GetComponent<Image>()->SetEnabled(true);
         // a2 lost its Image in the case before; it comes back through a Text, as the list takes
         // either kind of graphic.
         a2.AddComponent<Text>();
       }, "b1 a1 a2 "},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(names(), c.want) << c.what;
  }
}

TEST_F(EventSystemTest, TwoFingersAreRoutedByFingerId) {
  GameObject& canvas = MakeCanvas(world());
  MakePanel(world(), canvas, "left", {200, 960}, {300, 300}).AddComponent<PointerLog>(&log);
  MakePanel(world(), canvas, "right", {880, 960}, {300, 300}).AddComponent<PointerLog>(&log);
  // On screen "left" spans x 25 to 175 and "right" 365 to 515, so 100 and 440 each hit one panel.
  Frame({T(3, TouchPhase::Began, 100, 480)});
  Frame({T(3, TouchPhase::Stationary, 100, 480), T(7, TouchPhase::Began, 440, 480)});
  // Finger 3 drags across onto "right"; finger 7 releases; each keeps its own widget.
  Frame({T(3, TouchPhase::Moved, 440, 470), T(7, TouchPhase::Ended, 440, 480)});
  // Finger 3 lifts over "right", yet "left" gets the up, and nobody gets a click.
  Frame({T(3, TouchPhase::Ended, 440, 470)});
  EXPECT_EQ(log, (std::vector<std::string>{"left:down:3", "right:down:7", "left:drag:3", "right:up:7", "right:click:7",
                                           "left:up:3"}));
  // A lifted finger must be forgotten, or presses would pile up.
  EXPECT_EQ(world().GetSubsystem<EventSystem>()->activePointerCount(), 0);
}

TEST_F(EventSystemTest, SceneBindingsCallOperationsWithArguments) {
  world().LoadSceneNow("ui_bindings");
  // One object carries both targets: the button writes to its Text, the dropdown to its Slider.
  auto* probe = world().Find("Probe")->GetComponent<Text>();
  auto* chosen = world().Find("Probe")->GetComponent<Slider>();
  Step();
  // The button sits at canvas (540, 1260), 400 x 120; its label takes the touch and bubbles up.
  Frame({T(0, TouchPhase::Began, 270, 630)});
  // Lifted 5 pixels right and 2 up from the press: so small a move is still a click.
  Frame({T(0, TouchPhase::Ended, 275, 632)});
  EXPECT_EQ(probe->text, "clicked");
  // Emptied so that a second click would show.
  probe->SetText("");
  world().Find("Canvas/Ok")->GetComponent<Button>()->interactable = false;
  Frame({T(0, TouchPhase::Began, 270, 630)});
  Frame({T(0, TouchPhase::Ended, 270, 630)});
  EXPECT_EQ(probe->text, "") << "a button that is not interactable does not click";

  // Dropdown at canvas (540, 660), 400 x 100: open it, pick the third row below it.
  auto* dd = world().Find("Canvas/Chapter")->GetComponent<Dropdown>();
  EXPECT_EQ(world().Find("Canvas/Chapter/Caption")->GetComponent<Text>()->text, "1");
  Frame({T(1, TouchPhase::Began, 270, 330)});
  Frame({T(1, TouchPhase::Ended, 270, 330)});
  ASSERT_TRUE(dd->expanded());
  // Rows count from 0, so 2 is the third. The rectangle is in screen pixels and its centre can be
  // used as a touch unconverted.
  Rect row = dd->OptionScreenRect(2);
  Frame({T(1, TouchPhase::Began, row.center().x, row.center().y)});
  Frame({T(1, TouchPhase::Ended, row.center().x, row.center().y)});
  EXPECT_FALSE(dd->expanded());
  EXPECT_EQ(dd->value, 2);
  EXPECT_FLOAT_EQ(chosen->value, 2.0f) << "an unbound argument takes the event's value";
  EXPECT_EQ(world().Find("Canvas/Chapter/Caption")->GetComponent<Text>()->text, "Bo");
}

TEST_F(EventSystemTest, ScrollViewDragMovesContentAndCancelsRowClick) {
  // Full size, so one pixel is one canvas unit and the drag distances below need no conversion.
  world().SetScreenSize(1080, 1920);
  GameObject& canvas = MakeCanvas(world());
  GameObject& view = MakePanel(world(), canvas, "view", {540, 960}, {600, 400});
  auto& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = world().CreateObject("content", &view);
  auto& crt = content.AddComponent<RectTransform>();
  // Stretched across the view and hung from its top edge: at anchored y 0 the top of the content
  // shows, and a larger y brings up what lies below.
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  // 1000 units tall in a view of 400, which leaves 600 to scroll.
  crt.sizeDelta = {0, 1000};
  scroll.content = &crt;
  std::vector<float> positions;
  scroll.AddOnValueChanged([&](Vec2 n) { positions.push_back(n.y); });
  GameObject& row = MakePanel(world(), content, "row", {300, 950}, {600, 100});
  auto& button = row.AddComponent<Button>();
  int clicks = 0;
  button.AddOnClick([&] { ++clicks; });
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

  // The view's top edge is at 960 + 200 = 1160 and the row fills the top 100 units, so 1110 is its
  // centre.
  Frame({T(0, TouchPhase::Began, 540, 1110)});  // on the row
  Frame({T(0, TouchPhase::Moved, 540, 1410)});  // drag up 300 of the 600 hidden
  Frame({T(0, TouchPhase::Moved, 540, 2000)});  // past the bottom edge: clamped
  Frame({T(0, TouchPhase::Ended, 540, 2000)});
  EXPECT_EQ(clicks, 0);
  // One call for each of the two moves, none for the press or the release. 300 of 600 gives 0.5;
  // the clamped end gives 0.
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_FLOAT_EQ(positions[0], 0.5f);
  EXPECT_FLOAT_EQ(positions[1], 0.0f);
  scroll.SetVerticalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(crt.anchoredPosition.y, 0.0f);
}

TEST_F(EventSystemTest, SliderFollowsThePointer) {
  GameObject& canvas = MakeCanvas(world());
  GameObject& g = MakePanel(world(), canvas, "slider", {540, 960}, {800, 60});
  auto& s = g.AddComponent<Slider>();
  s.maxValue = 10;
  s.wholeNumbers = true;
  Frame({T(0, TouchPhase::Began, 70 + 100, 480)});  // screen rect 70..470
  EXPECT_FLOAT_EQ(s.value, 3.0f);                   // 100 of 400 pixels: 2.5, rounded
  // Far right of the slider and of the 540-pixel screen: the press keeps the slider, and the value
  // stops at maxValue.
  Frame({T(0, TouchPhase::Moved, 1000, 480)});
  EXPECT_FLOAT_EQ(s.value, 10.0f);
  Frame({T(0, TouchPhase::Ended, 1000, 480)});
}

}  // namespace bh::test

namespace bh::test {

TEST_F(EventSystemTest, BrokenBindingIsLoggedAndTheRestStillRun) {
  GameObject& gone = world().CreateObject("gone");
  GameObject& label = world().CreateObject("label");
  Text& text = label.AddComponent<Text>();
  Button& b = world().CreateObject("b").AddComponent<Button>();
  // The two broken bindings, one with a lost target and one with an unknown operation, come first,
  // so "ok" can only appear if the run goes on past both.
  b.onClick = {UIBinding{&gone, "Text", "SetText", "x"}, UIBinding{&label, "Text", "NoSuchOp", nullptr},
               UIBinding{&label, "Text", "SetText", "ok"}};
  world().Destroy(&gone);
  Step();
  int warnings = 0;
  // Subscribed after the destroy and the step, so only what Click() logs is counted.
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view, std::string_view) { warnings += l == LogLevel::Warning; });
  b.Click();
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(text.text, "ok");
}

}  // namespace bh::test
