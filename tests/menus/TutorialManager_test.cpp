// The tutorial stage "1-1" played through its knob and window: the knob launches only inside
// a step's target window, the safety area skips the early lessons only while they are under
// way, and a retry resumes at the step before the failed one from the last save point.
#include <gtest/gtest.h>

#include <cmath>

#include "app/SubsystemRegistry.h"
#include "common/SandboxFixture.h"
#include "menus/TutorialEnemy.h"
#include "menus/TutorialManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/RocketButton.h"
#include "stage/MidPointManager.h"

namespace bh::test {

namespace {

class TutorialTest : public SandboxTest {
 protected:
  void TearDown() override { TutorialManager::progressSave = -1; }
  void LoadTutorial(int frames = 10) {
    MakeWorld(GameContent());
    world().LoadSceneNow("1-1");
    PrepareGameForDirectRun(world());
    Step(frames, DT);
  }
  TutorialManager& tm() { return *world().Find("GameManager")->GetComponent<TutorialManager>(); }
  RocketButton& knob() { return *world().Find("GameManager/HUD/Controls/RocketButton")->GetComponent<RocketButton>(); }
  std::string knobLabel() {
    return world().Find("GameManager/HUD/Controls/RocketButton")->GetChild(1)->GetComponent<Text>()->text;
  }
  template <class Pred>
  bool StepUntil(Pred done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Step(1, DT);
    return done();
  }
  /// A tap on the middle of a button of the HUD, found by its path.
  void TapButton(const std::string& path) {
    GameObject* b = world().Find(path);
    ASSERT_NE(b, nullptr) << path;
    const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
    Finger(TouchPhase::Began, r.x + r.width / 2, r.y + r.height / 2, 1);
    Finger(TouchPhase::Ended, r.x + r.width / 2, r.y + r.height / 2, 1);
    Touches({});
  }
  void TapWindow() {
    Finger(TouchPhase::Began, 540, 1300, 1);
    Finger(TouchPhase::Ended, 540, 1300, 1);
    Touches({});
  }
  /// Pulls the knob to the angle `nowr` (on the knob's 6.24 scale) and lets go.
  void Launch(float nowr) {
    const float r = nowr > 3.1416f ? nowr - TutorialManager::UNWRAP_STEP : nowr;
    const float dx = 150.0f * std::cos(r), dy = 150.0f * std::sin(r);
    Pull(dx, dy);
    Release(dx, dy);
  }
};

}  // namespace

TEST_F(TutorialTest, FirstLaunchOnlyInsideItsTargetWindow) {
  struct Case {
    float nowr;
    bool launches;
  } cases[] = {{3.96f, true}, {3.80f, false}, {4.12f, false}, {2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowr);
    LoadTutorial();
    TapWindow();
    TapWindow();
    ASSERT_EQ(tm().progress, 2);
    Launch(c.nowr);
    Step(3, DT);
    EXPECT_EQ(pc().isRocket, c.launches);
    EXPECT_EQ(tm().progress, c.launches ? 3 : 2);
  }
}

// The tutorial puts its knob under the tutorial's rules: the knob's cancel flag refuses nothing
// (the lesson's window alone decides), and the goal leaves it without its goal face. The same
// knob under the stage's rules, for contrast.
TEST_F(TutorialTest, TheTutorialKnobIgnoresTheCancelFlagAndHasNoGoalFace) {
  struct Case {
    bool stageRules;
    bool launches;
    const char* goalLabel;
  } cases[] = {{false, true, ""}, {true, false, "Goal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stageRules);
    LoadTutorial();
    if (c.stageRules) knob().SetRules(RocketButtonRules::Stage());
    TapWindow();
    TapWindow();
    knob().enfCancel = true;
    Launch(3.96f);
    Step(3, DT);
    EXPECT_EQ(pc().isRocket, c.launches);
    pc().isGoal = true;
    Step(2, DT);
    EXPECT_EQ(knobLabel(), c.goalLabel);
    EXPECT_EQ(knob().enabled(), !c.stageRules) << "the stage knob stops at the goal";
  }
}

TEST_F(TutorialTest, FirstFlightFreezesAboveTheLedgeAndATapLandsIt) {
  LoadTutorial();
  TapWindow();
  TapWindow();
  Launch(3.96f);
  Step(45, DT);
  ASSERT_EQ(tm().progress, 4);
  EXPECT_TRUE(pc().isRocket);
  EXPECT_EQ(rocket().direction, Vec2(0, 0));
  EXPECT_NEAR(playerPos().x, 0.0f, 1e-4f);
  const Vec2 frozen = playerPos();
  Step(30, DT);
  EXPECT_EQ(playerPos(), frozen);
  Finger(TouchPhase::Began, KX, KY);
  Finger(TouchPhase::Ended, KX, KY);
  Touches({});
  Step(40, DT);
  EXPECT_EQ(tm().progress, 5);
  EXPECT_TRUE(pc().isGround);
}

// The cling lesson across its whole target window: the second flight freezes above 9.2, a
// touch resumes it into a cling (on the column, under the shelf or on the left wall), the
// release drops off, and the character lands where the lessons go on (step 10), wherever in
// the window the aim was. A flight frozen against the left wall cannot cling: it falls into
// the safety area over the wall shelf, which skips ahead to the same step.
TEST_F(TutorialTest, EverySecondFlightInsideItsWindowLeadsOn) {
  for (float nowr = 5.165f; nowr < 5.32f; nowr += 0.01f) {
    SCOPED_TRACE(nowr);
    LoadTutorial();
    TapWindow();
    TapWindow();
    Launch(3.96f);
    ASSERT_TRUE(StepUntil([&] { return tm().progress == 4; }, 120));
    Finger(TouchPhase::Began, KX, KY);
    Finger(TouchPhase::Ended, KX, KY);
    Touches({});
    ASSERT_TRUE(StepUntil([&] { return tm().progress == 5; }, 120));
    TapWindow();
    ASSERT_EQ(tm().progress, 6);
    Launch(nowr);
    ASSERT_TRUE(StepUntil([&] { return tm().progress == 7; }, 120)) << "frozen above 9.2";
    Finger(TouchPhase::Began, KX, KY);  // a touch resumes the flight and asks for the cling
    Finger(TouchPhase::Ended, KX, KY);
    Touches({});
    ASSERT_TRUE(StepUntil([&] { return tm().progress >= 9; }, 120)) << "at " << playerPos().x << ", " << playerPos().y;
    const Vec2 cling = playerPos();
    if (tm().progress == 9) {
      Step(10, DT);
      Finger(TouchPhase::Began, KX, KY);  // and the next one drops off
      Finger(TouchPhase::Ended, KX, KY);
      Touches({});
    }
    ASSERT_TRUE(StepUntil([&] { return tm().progress >= 10 || pc().isDeath; }, 300));
    Step(30, DT);
    EXPECT_FALSE(pc().isDeath) << "clung at " << cling.x << ", " << cling.y;
    EXPECT_EQ(tm().progress, 10);
    EXPECT_TRUE(pc().isGround) << "clung at " << cling.x << ", " << cling.y << ", now at " << playerPos().x << ", "
                               << playerPos().y;
  }
}

TEST_F(TutorialTest, SafetyAreaSkipsTheEarlyLessonsOnlyWhileTheyRun) {
  struct Case {
    int progress;
    int after;
  } cases[] = {{3, 10}, {8, 10}, {9, 9}, {12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    LoadTutorial();
    tm().progress = c.progress;
    pc().consEnegy = 0.0f;
    player().transform().SetPosition(Vec3{2.0f, 15.8f, 0});
    Step(3, DT);
    EXPECT_EQ(tm().progress, c.after);
    EXPECT_EQ(pc().consEnegy, c.after == 10 ? 8.0f : 0.0f);
  }
}

TEST_F(TutorialTest, RetryResumesAtTheSavedStepAndPosition) {
  // The miss window's retry keeps the step before the failed one; the tap of that step runs
  // again: at 14 the teaching enemy attacks, at 21 the window closes and the climb goes on.
  struct Case {
    int saved;
    int resumed;
    bool attack;
  } cases[] = {{14, 15, true}, {21, 22, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    TutorialManager::progressSave = c.saved;
    TutorialManager::playerPositionSave = Vec3{1.5f, 27.25f, 0};
    LoadTutorial(1);
    EXPECT_EQ(tm().progress, c.resumed);
    EXPECT_NEAR(playerPos().x, 1.5f, 1e-3f);
    EXPECT_NEAR(playerPos().y, 27.25f, 0.05f);
    bool windowShown = true;
    for (const auto& child : world().Find("GameManager/HUD")->children())
      if (child->name() == "TutorialWindow") windowShown = child->activeSelf();
    EXPECT_FALSE(windowShown);
    Step(40, DT);
    EXPECT_EQ(world().Find("GameManager/Stage/TutorialEnemy")->GetComponent<TutorialEnemy>()->record, c.attack);
  }
}

// A real death in the middle of the item lesson: the character falls into the death wall
// under the camera, the miss window opens, its Retry button spends a life and reloads "1-1",
// and the lesson starts again from the save point with its guide line.
TEST_F(TutorialTest, ADeathThenRetryOnTheMissWindowResumesTheLesson) {
  TutorialManager::progressSave = 16;
  TutorialManager::playerPositionSave = Vec3{1.5f, 27.25f, 0};
  LoadTutorial(1);
  ASSERT_EQ(tm().progress, 17);
  Step(30, DT);
  const int lives = DatabaseManager::Instance->playerData->life;
  const GameObject* wall = world().Find("DeathWall");
  ASSERT_NE(wall, nullptr);
  player().transform().SetPosition(wall->transform().position() + Vec3{0, 0.5f, 0});
  ASSERT_TRUE(StepUntil([&] { return pc().isDeath; }, 120)) << "the fall kills";
  const GameObject* before = world().Find("GameManager");
  const std::string retry = "GameManager/HUD/MissWindow/Panel/Box/RetryButton";
  ASSERT_TRUE(StepUntil([&] { return world().Find(retry) != nullptr; }, 400)) << "the miss window opens";
  Step(60, DT);  // the window's opening
  TapButton(retry);
  ASSERT_TRUE(StepUntil([&] { return world().Find("GameManager") && world().Find("GameManager") != before; }, 120))
      << "the stage reloads";
  Step(2, DT);
  EXPECT_EQ(world().activeScene()->name(), "1-1");
  EXPECT_EQ(TutorialManager::progressSave, 16);
  EXPECT_EQ(tm().progress, 17);
  EXPECT_NEAR(playerPos().x, 1.5f, 0.05f);
  EXPECT_NEAR(playerPos().y, 27.25f, 0.1f);
  EXPECT_EQ(DatabaseManager::Instance->playerData->life, lives - 1);
  EXPECT_FALSE(pc().isDeath);
  EXPECT_TRUE(world().Find("GameManager")->GetComponent<LineRenderer>()->enabled()) << "the guide line to the item";
}

}  // namespace bh::test
