// The headless runner on the sandbox stage with a scripted pull, release and touch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "platform/core/World.h"
#include "common/SandboxFixture.h"

namespace bh::test {
namespace {

TEST(SandboxRun, ScriptedPullFliesBouncesAndClings) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  RunOptions o;
  o.scene = "sandbox";
  o.frames = 240;
  o.inputFile = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "sandbox_pull_release.json").string();
  o.dumpFile = (dir.path() / "dump.json").string();
  o.dataDir = dir.path() / "data";
  // Each frame number starts at -1, meaning not seen yet, and is written once, so it keeps the
  // first frame of its event.
  int flightStart = -1, bounce = -1, cling = -1, drop = -1, arrow = 0;
  float lastDx = 0;
  // Runs inside RunHeadless after a frame, so the locals it captures by reference are still alive.
  // It only reads the world, leaving the run to the input script.
  o.afterFrame = [&](World& w, long long frame) {
    GameObject* p = w.Find("player_Tate");
    auto* pc = w.Find("GameManager")->GetComponent<PlayerCondition>();
    auto* r = p->GetComponent<RocketAction_Tate>();
    const int f = static_cast<int>(frame);
    if (pc->isRocket && flightStart < 0) flightStart = f;
    // A bounce is a sign change: direction.x was below zero after the previous frame and is above
    // zero now. lastDx must therefore be updated after this test, or both sides would hold the
    // same frame's value.
    if (flightStart >= 0 && bounce < 0 && lastDx < 0 && r->direction.x > 0) bounce = f;
    lastDx = r->direction.x;
    if (pc->isSticking && cling < 0) {
      cling = f;
      arrow = p->GetComponent<TateMain>()->arrow;
    }
    if (cling >= 0 && drop < 0 && !pc->isSticking) drop = f;
  };
  ASSERT_EQ(RunHeadless(o), 0);
  ::unsetenv("BRINDLEHOP_CONTENT");
  EXPECT_GT(flightStart, 35);
  EXPECT_GT(bounce, flightStart);
  EXPECT_GT(cling, bounce);
  EXPECT_EQ(arrow, 3);  // the right wall, after bouncing off the left one
  EXPECT_GE(drop, 150);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dump.json"));
}

}  // namespace
}  // namespace bh::test
