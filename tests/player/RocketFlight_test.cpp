// The flight, the aim line and the knob, driven by touches on the sandbox stage.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/KnobInput.h"
#include "common/SandboxFixture.h"
#include "player/RocketController_Tate.h"

namespace bh::test {
namespace {

class RocketFlightTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    LoadSandbox();
  }
  /// Frames until `pred` holds (at most `limit`), holding whatever touches are down.
  int StepUntil(const std::function<bool()>& pred, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return i;
      Touches(held_);
    }
    return -1;
  }
  void Hold(float x, float y) { held_ = {Touch{0, TouchPhase::Stationary, {x, y}, {0, 0}}}; }
  std::vector<Touch> held_;
};

TEST_F(RocketFlightTest, PullPastFiftyAimsAndReleaseLaunchesOppositeAtSpeed) {
  Finger(TouchPhase::Began, KX, KY);
  Finger(TouchPhase::Moved, KX + 10, KY);
  Finger(TouchPhase::Moved, KX + 40, KY);  // 30 units past the first drag: not armed
  EXPECT_FALSE(pc().isRocketReady);
  EXPECT_FALSE(line().visible());
  Finger(TouchPhase::Moved, KX + 70, KY);  // 60 units: armed, aiming
  EXPECT_TRUE(pc().isRocketReady);
  Finger(TouchPhase::Moved, KX + 70, KY);
  EXPECT_TRUE(line().visible());  // the line reads the knob's state one frame later
  const Vec2 hover = playerPos();
  Finger(TouchPhase::Moved, KX + 90, KY - 80);
  Release(90, -80);
  EXPECT_TRUE(pc().isRocket);
  EXPECT_FALSE(pc().isRocketReady);
  const Vec2 d = rocket().direction;
  EXPECT_NEAR(glm::length(d), rocket().speed, 1e-4f);
  // Pulled right and down (80, -80 from the first drag): flies left and up.
  EXPECT_NEAR(d.x, -rocket().speed * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(d.y, rocket().speed * std::sqrt(0.5f), 1e-3f);
  EXPECT_LT(playerPos().x, hover.x);
  EXPECT_EQ(player().GetComponent<Animator>()->currentStateName(), "Rocket");
}

TEST_F(RocketFlightTest, FlightBouncesOffTheSideWall) {
  Pull(240, -240);
  Release(240, -240);
  ASSERT_TRUE(pc().isRocket);
  ASSERT_LT(rocket().direction.x, 0);
  ASSERT_GE(StepUntil([&] { return rocket().direction.x > 0; }), 0);
  EXPECT_LT(playerPos().x, -3.1f);
  EXPECT_TRUE(pc().isRocket);
  EXPECT_GT(rocket().direction.y, 0);
}

TEST_F(RocketFlightTest, TouchDuringFlightClingsToTheWallAndReleaseDropsOff) {
  Pull(240, -240);
  Release(240, -240);
  Finger(TouchPhase::Began, KX, KY);
  Hold(KX, KY);
  EXPECT_TRUE(tate().sticking);
  ASSERT_GE(StepUntil([&] { return pc().isSticking; }), 0);
  EXPECT_FALSE(pc().isRocket);
  EXPECT_EQ(tate().arrow, 2);
  EXPECT_TRUE(player().GetComponent<Rigidbody2D>()->isKinematic());
  const Vec2 clung = playerPos();
  Touches(held_);
  Touches(held_);
  EXPECT_NEAR(playerPos().y, clung.y, 1e-4f);  // held in place
  Release(0, 0);
  EXPECT_FALSE(pc().isSticking);
  EXPECT_FALSE(player().GetComponent<Rigidbody2D>()->isKinematic());
  Step(20, DT);
  EXPECT_LT(playerPos().y, clung.y - 0.2f);  // falls off the wall
}

// Dropping off a side wall is not ground: the clinging body sits inside the wall, but only
// the floor below ends the flight's exit state.
TEST_F(RocketFlightTest, DroppingOffASideWallTouchesGroundOnlyOnTheFloor) {
  Pull(240, -240);
  Release(240, -240);
  Finger(TouchPhase::Began, KX, KY);
  Hold(KX, KY);
  ASSERT_GE(StepUntil([&] { return pc().isSticking; }), 0);
  ASSERT_EQ(tate().arrow, 2);
  ASSERT_GT(playerPos().y, 1.0f);
  // A flight covers 0.17 units a frame, so it clings up to that deep in the wall: here 0.1,
  // deep enough for the foot sensor to overlap the wall too.
  player().transform().SetPosition(Vec3{-3.4f + 0.2f - 0.1f, playerPos().y, 0.0f});
  Touches(held_);
  Release(0, 0);
  ASSERT_TRUE(pc().isRocketExit);
  int airFrames = 0;
  for (int i = 0; i < 240 && playerPos().y > 0.3f; ++i, ++airFrames) {
    Step(1, DT);
    ASSERT_FALSE(pc().isGround) << "ground in mid-air at y " << playerPos().y;
    ASSERT_TRUE(pc().isRocketExit) << "at y " << playerPos().y;
  }
  EXPECT_GT(airFrames, 10);
  Step(30, DT);
  EXPECT_TRUE(pc().isGround);
  EXPECT_FALSE(pc().isRocketExit);
}

// With the cling request held, a flight along the floor into a trap bounces off it: the
// foot probe's floor contact does not make the trap a wall to cling to.
TEST_F(RocketFlightTest, FlightAlongTheFloorIntoATrapBouncesInsteadOfClinging) {
  GameObject* trap = world().Instantiate(world().LoadTemplate("gimmicks/spikes"), {0.5f, 0.5f, 0}, {0, 0, 0},
                                         world().Find("GameManager/Stage"));
  ASSERT_NE(trap, nullptr);
  trap->GetComponent<BoxCollider2D>()->SetSize({0.4f, 1.0f});  // a post the side probes meet
  Step(2, DT);
  const int health = pc().health;
  Pull(-240, 0);
  Release(-240, 0);
  ASSERT_TRUE(pc().isRocket);
  ASSERT_GT(rocket().direction.x, 0);
  Finger(TouchPhase::Began, KX, KY);
  Hold(KX, KY);
  ASSERT_TRUE(tate().sticking);
  const int bounced = StepUntil([&] { return pc().isSticking || rocket().direction.x < 0; }, 120);
  ASSERT_GE(bounced, 0);
  EXPECT_FALSE(pc().isSticking) << "clung to the trap";
  EXPECT_LT(playerPos().x, 0.5f);
  Touches(held_);
  EXPECT_EQ(pc().health, health);
}

TEST_F(RocketFlightTest, ReleaseDuringFlightCancelsIt) {
  Pull(240, -240);
  Release(240, -240);
  Finger(TouchPhase::Began, KX, KY);
  Release(0, 0);
  EXPECT_FALSE(pc().isRocket);
  EXPECT_FALSE(rocket().active());
  EXPECT_TRUE(pc().isRocketExit);
}

TEST_F(RocketFlightTest, EnergyDrainsWhileAimingAndFlyingAndRefillsAtTwice) {
  ASSERT_FLOAT_EQ(pc().enegy, 100.0f);
  Pull(240, -240, 2);
  const float start = pc().enegy;
  Hold(KX + 240, KY - 240);
  for (int i = 0; i < 60; ++i) Touches(held_);
  EXPECT_NEAR(start - pc().enegy, 8.0f, 0.2f);
  Release(240, -240);
  ASSERT_TRUE(pc().isRocket);
  const float launched = pc().enegy;
  for (int i = 0; i < 12; ++i) Touches({});
  EXPECT_NEAR(launched - pc().enegy, 8.0f * 12 * DT, 0.05f);
  Finger(TouchPhase::Began, KX, KY);
  Release(0, 0);  // cancel: refill from here
  const float refill = pc().enegy;
  for (int i = 0; i < 30; ++i) Touches({});
  EXPECT_NEAR(pc().enegy - refill, 16.0f * 30 * DT, 0.3f);
}

TEST_F(RocketFlightTest, AimingAndFlightEndBelowOneEnergy) {
  pc().enegy = 3.0f;
  pc().consEnegy = 8.0f;
  Pull(240, -240, 2);
  ASSERT_TRUE(pc().isRocketReady);
  Hold(KX + 240, KY - 240);
  ASSERT_GE(StepUntil([&] { return !pc().isRocketReady; }, 60), 0);
  EXPECT_LT(pc().enegy, 1.5f);
  EXPECT_FALSE(knob().armed());
  // Flight: launch, then drain out in the air.
  Release(240, -240);
  pc().enegy = 1.2f;
  tate().RocketReady();
  tate().RocketStart();
  ASSERT_TRUE(pc().isRocket);
  ASSERT_GE(StepUntil([&] { return !pc().isRocket; }, 60), 0);
  EXPECT_LT(pc().enegy, 1.0f);
  EXPECT_TRUE(pc().isRocketExit);
}

TEST_F(RocketFlightTest, AimLineStubTenUnitsAndBounce) {
  // Bounce: up-left at 45° from the floor meets the left wall, reflects towards the right wall.
  Pull(240, -240);
  ASSERT_TRUE(line().visible());
  const Vec3 trp = line().trp;
  ASSERT_EQ(line().positions.size(), 3u);
  const float wallY = trp.y + (trp.x + 3.4f);
  EXPECT_NEAR(line().pos.x, -3.4f, 1e-3f);
  EXPECT_NEAR(line().pos.y, wallY, 1e-2f);
  EXPECT_NEAR(line().positions[1].x, -3.6f, 1e-3f);  // pushed 0.2 past the wall
  EXPECT_NEAR(line().positions[2].x, 3.4f, 1e-3f);
  EXPECT_GT(line().arr.x, 0);
  // What is drawn: the object's line renderer carries the same points, 0.2 wide.
  LineRenderer* drawn = line().GetComponent<LineRenderer>();
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(drawn->enabled());
  EXPECT_EQ(drawn->positions, line().positions);
  EXPECT_FLOAT_EQ(drawn->startWidth, 0.2f);
  EXPECT_FLOAT_EQ(drawn->endWidth, 0.2f);
  Finger(TouchPhase::Moved, KX + 40, KY - 40);  // back to where the drag began: disarmed
  Release(40, -40);                               // an unarmed release cancels the aim
  EXPECT_FALSE(pc().isRocketReady);
  EXPECT_FALSE(pc().isRocket);
  EXPECT_FALSE(drawn->enabled());

  // Ten units: straight up into the cancel block, which is not "Ground".
  const Vec3 block = world().Find("GameManager/Stage/RocketCancel")->transform().position();
  player().transform().SetPosition(Vec3{block.x, 3.0f, 0.0f});
  Pull(0, -240);
  ASSERT_TRUE(pc().isRocketReady);
  ASSERT_EQ(line().positions.size(), 2u);
  EXPECT_NEAR(line().positions[1].y - line().positions[0].y, 10.0f, 1e-3f);
  Finger(TouchPhase::Moved, KX, KY - 40);
  Release(0, -40);

  // Stub: with no aim-line shapes at all the line is one unit long.
  world().ForEachObject([](GameObject& g) {
    if (g.layer() == 12) g.SetActive(false);
  });
  Pull(-240, 0);
  ASSERT_EQ(line().positions.size(), 2u);
  EXPECT_NEAR(glm::length(line().positions[1] - line().positions[0]), 1.0f, 1e-4f);
}

TEST_F(RocketFlightTest, KnobHeldOnTheCircleAndArrowPinned) {
  Pull(400, 0);
  RectTransform* k = world().Find("StageUI/Controls/RocketButton")->GetComponent<RectTransform>();
  const Vec2 rest{0, 400};
  EXPECT_GT(knob().dis, 180.0f);  // measured before the knob is put back on the circle
  EXPECT_NEAR(glm::length(k->anchoredPosition - rest), 180.0f, 1e-3f);
  RectTransform* arrow = world().Find("StageUI/Controls/RocketButton/Arrow")->GetComponent<RectTransform>();
  EXPECT_NEAR(glm::length(arrow->anchoredPosition), 64.0f, 1e-3f);
  EXPECT_EQ(arrow->sizeDelta, Vec2(240, 100));
}

TEST(KnobFinger, OwningTouchOfTwo) {
  struct Case {
    Vec2 a, b, press;
    int owner;
  };
  const Case cases[] = {
      {{100, 100}, {900, 900}, {110, 100}, 0},
      {{100, 100}, {900, 900}, {890, 900}, 1},
      {{100, 100}, {300, 100}, {200, 100}, 1},  // a tie goes to the second
  };
  for (const Case& c : cases) {
    Input in;
    in.SetFrameTouches({Touch{0, TouchPhase::Began, c.a, {}}, Touch{1, TouchPhase::Began, c.b, {}}});
    EXPECT_EQ(knob::ChooseOwningFinger(in, c.press), c.owner);
  }
  Input three;
  three.SetFrameTouches({Touch{0}, Touch{1}, Touch{2}});
  EXPECT_EQ(knob::ChooseOwningFinger(three, {0, 0}), -1);
}

TEST_F(RocketFlightTest, SecondFingerDoesNotDragTheKnob) {
  const Touch far{1, TouchPhase::Began, {100, 1500}, {}};
  Touches({far});
  Touches({Touch{1, TouchPhase::Stationary, far.position, {}}, Touch{0, TouchPhase::Began, {KX, KY}, {}}});
  EXPECT_EQ(knob().fingerId(), 0);
  Touches({Touch{1, TouchPhase::Moved, {400, 1500}, {}}, Touch{0, TouchPhase::Moved, {KX + 1, KY}, {}}});
  Touches({Touch{1, TouchPhase::Moved, {800, 1500}, {}}, Touch{0, TouchPhase::Stationary, {KX + 1, KY}, {}}});
  EXPECT_LT(knob().dis, 1.0f);
  Touches({Touch{1, TouchPhase::Stationary, {800, 1500}, {}}, Touch{0, TouchPhase::Moved, {KX + 101, KY}, {}}});
  EXPECT_NEAR(knob().dis, 100.0f, 1e-3f);
}

}  // namespace
}  // namespace bh::test

namespace bh::test {
namespace {

TEST_F(RocketFlightTest, CancelBlockAndSettingsThatIgnoreCancelsOrClinging) {
  struct Case {
    const char* name;
    bool towardsCancelBlock, cancelCanceled, stickingCanceled;
    bool stillFlying, clung;
  };
  const Case cases[] = {
      {"cancel block ends the flight", true, false, false, false, false},
      {"CancelCanceled ignores it", true, true, false, true, false},
      {"cling request clings to the wall", false, false, false, false, true},
      {"StickingCanceled only bounces", false, false, true, true, false},
  };
  for (const Case& c : cases) {
    LoadSandbox();
    rocket().CancelCanceled = c.cancelCanceled;
    rocket().StickingCanceled = c.stickingCanceled;
    if (c.towardsCancelBlock) {
      const Vec3 block = world().Find("GameManager/Stage/RocketCancel")->transform().position();
      player().transform().SetPosition(Vec3{block.x, 6.25f, 0.0f});
      tate().rad = -Mathf::PI / 2;  // flies up
    } else {
      tate().rad = 0.0f;  // flies left, into the wall
    }
    tate().RocketReady();
    tate().RocketStart();
    tate().sticking = !c.towardsCancelBlock;  // a touch during the flight
    for (int i = 0; i < 30; ++i) Step(1, DT);
    EXPECT_EQ(pc().isRocket, c.stillFlying) << c.name;
    EXPECT_EQ(pc().isSticking, c.clung) << c.name;
  }
}

}  // namespace
}  // namespace bh::test

namespace bh::test {
namespace {

TEST_F(RocketFlightTest, TurningAcrossPiUnwrapsAndLabelsFollowTheState) {
  const Text* label = world().Find("StageUI/Controls/RocketButton/Label")->GetComponent<Text>();
  Pull(-240, 20);
  EXPECT_EQ(label->text, "Jump");
  const float before = knob().nowrad;
  ASSERT_GT(knob().rad, 3.0f);
  Finger(TouchPhase::Moved, KX - 240, KY - 20);  // just below the -x axis: the raw angle jumps
  ASSERT_LT(knob().rad, -3.0f);
  EXPECT_LT(std::fabs(knob().nowrad - before), 0.2f);
  EXPECT_NEAR(knob().nowrad, knob().rad + 6.24f, 1e-4f);
  Release(-240, -20);
  ASSERT_TRUE(pc().isRocket);
  Touches({});
  EXPECT_EQ(label->text, "Stick");
}

}  // namespace
}  // namespace bh::test


namespace bh::test {
namespace {

TEST_F(RocketFlightTest, SimpleKnobAimsOnPressAndAlwaysLaunches) {
  GameObject* stick = world().Find("StageUI/Controls/RocketButton");
  stick->SetActive(false);
  GameObject& g = world().CreateObject("RocketController", world().Find("StageUI/Controls"));
  auto& rect = g.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
  rect.anchoredPosition = {0, 400};
  rect.sizeDelta = {300, 300};
  g.AddComponent<Image>();
  auto& trigger = g.AddComponent<EventTrigger>();
  auto& ctl = g.AddComponent<RocketController_Tate>();
  Ref<RocketController_Tate> c(&ctl);
  trigger.AddListener(EventTriggerType::PointerDown, [c](const PointerEventData&) { c->PointDown(); });
  trigger.AddListener(EventTriggerType::Drag, [c](const PointerEventData&) { c->Drag(); });
  trigger.AddListener(EventTriggerType::PointerUp, [c](const PointerEventData&) { c->Click(); });
  Step(1, DT);
  Finger(TouchPhase::Began, KX, KY);
  EXPECT_TRUE(pc().isRocketReady);  // no pull needed
  EXPECT_EQ(ctl.fingerId(), 0);
  Finger(TouchPhase::Moved, KX + 10, KY - 10);
  Finger(TouchPhase::Moved, KX + 20, KY - 20);
  EXPECT_NEAR(tate().rad, -Mathf::PI / 4, 1e-3f);
  Release(20, -20);  // a short pull still launches
  EXPECT_TRUE(pc().isRocket);
  EXPECT_LT(rocket().direction.x, 0);
  EXPECT_GT(rocket().direction.y, 0);
}

}  // namespace
}  // namespace bh::test
