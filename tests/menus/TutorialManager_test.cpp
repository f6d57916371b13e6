// The tutorial stage "1-1" played through its knob and window: the knob launches only inside
// a step's target window, the safety area skips the early lessons only while they are under
// way, and a retry resumes at the step before the failed one from the last save point.
#include <gtest/gtest.h>

#include <cmath>

#include "app/SubsystemRegistry.h"
#include "common/SandboxFixture.h"
#include "menus/TutorialEnemy.h"
#include "menus/TutorialManager.h"
#include "platform/core/World.h"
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

}  // namespace bh::test
