/*
 * Checks where the stage camera starts and how it follows the player's height. The fixture builds
 * a camera with a DeathWall below it and ties it to the stage's player and game manager, so
 * BuildStage() must come before MakeCamera(). The movement tests then place the player, call
 * Step() and read the camera, which depends on where earlier steps left it.
 */
#include "stage/CameraManager.h"

#include "common/StageFixture.h"

namespace bh::test {

class StageCamera : public StageTest {
 protected:
  CameraManager& MakeCamera(bool isFall = false, GameObject* rig = nullptr) {
    GameObject& cam = world().CreateObject("Main Camera", rig);
    // The first test reads the camera's DeathWall without any step, so the tagged child has to
    // exist before the component is added.
    world().CreateObject("DeathWall", &cam).SetTag("DeathWall");
    auto& c = cam.AddComponent<CameraManager>();
    c.player.Reset(player);
    c.gameManager.Reset(gm);
    c.isFall = isFall;
    return c;
  }
};

TEST_F(StageCamera, StartsAtTheBottomOfA16by9Screen) {
  BuildStage();
  auto& cam = MakeCamera();
  EXPECT_NEAR(cam.rate, 16.0f / 9.0f, 1e-6f);
  EXPECT_NEAR(cam.transform().position().y, -0.5f, 0.01f);
  EXPECT_EQ(cam.transform().position().z, -10.0f);
  ASSERT_TRUE(cam.DeathWall);
  // With a rate of 1.7778 this is -6.2222 - 0.4 = -6.6222, measured from the camera and not from
  // the world.
  EXPECT_NEAR(cam.DeathWall->transform().localPosition().y, 16.0f / 9.0f * -3.5f - 0.4f, 1e-5f);
}

TEST_F(StageCamera, OnlyClimbsAndStopsInBossAreaAndAtGoal) {
  BuildStage();
  auto& cam = MakeCamera();
  Step();
  player->transform().SetPosition(Vec3(1.0f, 3.0f, 0.0f));
  Step();
  // The player stands at x = 1 but the camera stays at 0: only the height is followed.
  EXPECT_EQ(cam.transform().position(), Vec3(0.0f, 3.0f, -10.0f));
  player->transform().SetPosition(Vec3(0.0f, -5.0f, 0.0f));
  Step();
  EXPECT_EQ(cam.transform().position().y, 3.0f);
  // Each flag is tried alone. Without it the player at 9 would pull the camera up from 3.
  for (bool* flag : {&pc->isBoss, &pc->isGoal}) {
    *flag = true;
    player->transform().SetPosition(Vec3(0.0f, 9.0f, 0.0f));
    Step();
    EXPECT_EQ(cam.transform().position().y, 3.0f);
    *flag = false;
  }
}

TEST_F(StageCamera, FollowsDownOnlyWithIsFall) {
  BuildStage();
  auto& cam = MakeCamera(true);
  Step();
  player->transform().SetPosition(Vec3(0.0f, -6.0f, 0.0f));
  Step();
  // -6 + 1.7778 + 1.6 gives -2.6222, so on the way down the view stays above the player.
  EXPECT_NEAR(cam.transform().position().y, -6.0f + cam.rate + 1.6f, 1e-5f);
}

// A tower stage lowers the camera's start by its parent so the player, starting at the
// bottom of the shaft, stands clear of the knob; once it climbs, the view centres on it.
TEST_F(StageCamera, AParentLowersTheStartAndTheClimbStillCentresOnThePlayer) {
  BuildStage();
  GameObject& rig = world().CreateObject("CameraRig");
  rig.transform().SetPosition(Vec3(0.0f, -2.4f, 0.0f));
  auto& cam = MakeCamera(false, &rig);
  player->transform().SetPosition(Vec3(0.0f, -4.15f, 0.0f));
  Step();
  // The parent's -2.4 adds to the usual start of -0.5. The wall hangs from the camera and moves
  // along, to about -9.52.
  EXPECT_NEAR(cam.transform().position().y, -2.9f, 0.01f);
  EXPECT_NEAR(cam.DeathWall->transform().position().y, -2.9f + 16.0f / 9.0f * -3.5f - 0.4f, 0.01f);
  player->transform().SetPosition(Vec3(0.0f, -1.0f, 0.0f));
  Step();
  // The camera matches the player's world height, so the parent's offset must not be added a
  // second time. The drop to -2 afterwards leaves it there.
  EXPECT_NEAR(cam.transform().position().y, -1.0f, 1e-4f);
  player->transform().SetPosition(Vec3(0.0f, -2.0f, 0.0f));
  Step();
  EXPECT_NEAR(cam.transform().position().y, -1.0f, 1e-4f);
}

}  // namespace bh::test
