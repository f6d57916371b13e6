/*
 * Covers the parts of a stage that mostly concern what the player sees: the pause menu cursor, the
 * boss marker, the scrolling background, the star gauge, the choice of layout and music, and the
 * fades. Each test adds the objects its component looks for, lets frames run where the component
 * needs them, and compares positions, flags or clips. Several of these components read their
 * surroundings when they start, so the setup order matters.
 */
#include "platform/anim/Animator.h"
#include "platform/ui/Widgets.h"
#include "stage/BackGroundMove.h"
#include "stage/BossStop.h"
#include "stage/FadeOutManager.h"
#include "stage/PauseMenuController.h"
#include "common/StageFixture.h"
#include "stage/StageSwitching.h"
#include "stage/StarEffect.h"

namespace bh::test {

class StagePresentation : public StageTest {};

TEST_F(StagePresentation, MenuCursorStepsOncePerPushAndWraps) {
  BuildStage();
  GameObject& arrow = world().CreateObject("Arrow");
  world().CreateObject("Image", &arrow);
  GameObject& holder = world().CreateObject("Entries", &arrow);
  world().CreateObject("Top", &holder);
  // Middle supplies the centre height, 100. The cursor's top entry is one menu space above it, at
  // 100 + 180 = 280.
  world().CreateObject("Middle", &holder).transform().SetPosition(Vec3(0, 100, 0));
  auto& menu = world().CreateObject("Menu").AddComponent<PauseMenuController>();
  menu.arrow.Reset(&arrow);
  Step();
  EXPECT_EQ(menu.centerTextPosY, 100.0f);
  EXPECT_EQ(menu.m_menuSpace, 180.0f);  // no "Canvas" object: unscaled
  // The cursor starts at 0 and a held axis counts once: the second -1 leaves it at 1, and the axis
  // must return to 0 before another push counts. Going down from 2 wraps to 0, and going up from 0
  // wraps to 2.
  struct Move {
    float axis;
    int pos;
  } moves[] = {{-1, 1}, {-1, 1}, {0, 1}, {-1, 2}, {0, 2}, {-1, 0}, {0, 0}, {1, 2}, {0, 2}, {1, 1}};
  for (const auto& m : moves) {
    world().input().SetAxis("Vertical", m.axis);
    Step();
    EXPECT_EQ(menu.GetArrowPos(), m.pos);
  }
  EXPECT_EQ(arrow.transform().position().y, 100.0f);
  world().input().SetAxis("Vertical", 0);
  Step();
  world().input().SetAxis("Vertical", 1);
  Step();
  EXPECT_EQ(menu.GetArrowPos(), 0);
  EXPECT_EQ(arrow.transform().position().y, 280.0f);
}

TEST_F(StagePresentation, BossMarkerStopsTheCamera) {
  BuildStage();
  auto& marker = Piece("BossStop", {0, 4, 0}).AddComponent<BossStop>();
  (void)marker;
  Step();
  EXPECT_FALSE(pc->isBoss);
  // The player starts away from the marker, so the flag is raised only after this move onto it.
  player->transform().SetPosition(Vec3(0, 4, 0));
  Step();
  EXPECT_TRUE(pc->isBoss);
}

TEST_F(StagePresentation, BackgroundScrollsPerFrameAndResets) {
  BuildStage();
  // The object stays inactive until its fields are set, because activation already uses them: it
  // turns the speed from 0.5 to -0.5 and takes the reset height from the object's own y.
  GameObject& bg = InactiveObject("Back");
  bg.transform().SetPosition(Vec3(0, 2, 0));
  auto& move = bg.AddComponent<BackGroundMove>();
  move.MoveSpeed_X = 0.5f;
  move.PositionResetStartX = 3.0f;
  move.PositionResetEndX = -1.2f;
  bg.SetActive(true);
  EXPECT_EQ(move.MoveSpeed_X, -0.5f);
  EXPECT_EQ(move.PositionResetStartY, 2.0f);
  Step(2, 0.5f);
  EXPECT_EQ(bg.transform().position().x, -1.0f);
  // Two frames brought x to -1.0, still short of the end at -1.2. This third one would reach -1.5,
  // so the background jumps back to x = 3.
  Step(1, 0.001f);  // per frame, whatever the frame time
  EXPECT_EQ(bg.transform().position(), Vec3(3.0f, 2.0f, 0.0f));
}

TEST_F(StagePresentation, StarGaugeFollowsTheStarAndLeaves) {
  BuildStage();
  Step(3);
  pc->star = 2.0f;
  GameObject& fx = world().CreateObject("StarEffect", player);
  Slider& slider = fx.AddComponent<Slider>();
  fx.AddComponent<StarEffect>();
  Step(1, 0.25f);
  EXPECT_EQ(slider.maxValue, 2.0f);
  Step(1, 0.25f);
  EXPECT_NEAR(slider.value, 1.5f, 1e-5f);
  // After two frames 1.5 s are left, which six more frames of 0.25 s use up; the seventh leaves
  // room for the gauge to remove itself.
  Step(7, 0.25f);
  EXPECT_EQ(player->childCount(), 0);
}

TEST_F(StagePresentation, LayoutForTheStageNumber) {
  BuildStage();
  GameObject& sw = world().CreateObject("Switch");
  world().CreateObject("BGM", &sw).AddComponent<AudioSource>();
  auto& switching = sw.AddComponent<StageSwitching>();
  // Layouts and clips are matched by index, and stage n uses index n - 1, so stage 3 gets the
  // third of each. The lists are filled before the first frame, when the choice is made.
  for (int i = 0; i < 4; ++i) {
    GameObject& layout = world().CreateObject("Layout" + std::to_string(i + 1));
    layout.SetActive(false);
    switching.stage.emplace_back(&layout);
    switching.bgm.push_back({"sound/bgm_" + std::to_string(i + 1)});
  }
  Step(2);
  EXPECT_TRUE(switching.stage[2]->activeSelf());  // stage 3
  EXPECT_FALSE(switching.stage[0]->activeSelf() || switching.stage[1]->activeSelf() || switching.stage[3]->activeSelf());
  EXPECT_EQ(sw.GetChild(0)->GetComponent<AudioSource>()->clip.path, "sound/bgm_3");
}

TEST_F(StagePresentation, FadeSetsItsBools) {
  BuildStage();
  GameObject& g = world().CreateObject("Fade");
  Animator& anim = g.AddComponent<Animator>();
  auto& fade = g.AddComponent<FadeOutManager>();
  fade.WhiteOut();
  fade.BlackOut();
  // WhiteIn must leave the BlackOut bool as it was.
  fade.WhiteIn();
  EXPECT_FALSE(anim.GetBool("WhiteOut"));
  EXPECT_TRUE(anim.GetBool("BlackOut"));
}

}  // namespace bh::test
