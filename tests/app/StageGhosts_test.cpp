// The player's best run of a stage comes back as a ghost: the committed climb of
// "tower-fixed" keeps its path at the clear, and a second climb with ghosts switched on
// shows it moving with the character, while everything else runs exactly as without it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/Snapshot.h"
#include "app/StageGhosts.h"
#include "common/TestWorld.h"
#include "common/TowerClimb.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/DeviceSettings.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"

namespace bh::test {

namespace {
// The world's state without the ghost: what the live run is made of.
std::size_t LiveState(const World& w) {
  nlohmann::json s = SnapshotWorld(w);
  for (auto& scene : s["scenes"]) {
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();)
      it = (*it)["name"] == "ghost_Tate" ? objects.erase(it) : it + 1;
  }
  return std::hash<std::string>{}(s.dump());
}

void SetShowGhost(const std::filesystem::path& data, int on) {
  WorldOptions wo;
  wo.dataDir = data;
  auto w = CreateGameWorld(wo);
  ASSERT_TRUE(SettingsOf(*w) && SettingsOf(*w)->Set(DeviceSettings::GHOSTS, static_cast<float>(on)));
}
}  // namespace

TEST(StageGhosts, TheBestRunComesBackAsAGhostAndLeavesTheLiveRunAlone) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  StageGhosts::Kept kept;
  RunOptions first = TowerClimbRun(dir.path() / "first");
  first.atEnd = [&](World&) { kept = StageGhosts::Load(2, 8); };
  ASSERT_EQ(RunHeadless(first), 0);
  ASSERT_GT(kept.path.size(), 300u) << "the clear keeps the climb's path";
  EXPECT_GT(kept.clearTime, 0);
  EXPECT_GT(kept.path.back().y - kept.path.front().y, 5.0f) << "the climb goes up";

  for (const char* d : {"on", "off"}) std::filesystem::copy(first.dataDir, dir.path() / d);
  SetShowGhost(dir.path() / "on", 1);
  SetShowGhost(dir.path() / "off", 0);

  std::size_t withGhost = 0, without = 1;
  int ghostFrames = 0;
  float farthest = 0.0f, travelled = 0.0f;
  Vec3 last{};
  RunOptions on = TowerClimbRun(dir.path() / "on");
  on.afterFrame = [&](World& w, long long) {
    const GameObject* ghost = w.Find("ghost_Tate");
    const TateMain* tate = w.FindObjectOfType<TateMain>();
    if (!ghost || !tate) return;
    const Vec3 g = ghost->transform().position(), c = tate->transform().position();
    if (ghostFrames++ > 0) travelled += glm::length(g - last);
    last = g;
    // Past the goal the clock stands still, and so does the ghost.
    const auto* pc = w.FindObjectOfType<PlayerCondition>();
    if (pc && !pc->isGoal) farthest = std::max(farthest, glm::length(Vec2(g) - Vec2(c)));
  };
  on.atEnd = [&](World& w) { withGhost = LiveState(w); };
  RunOptions off = TowerClimbRun(dir.path() / "off");
  off.afterFrame = [&](World& w, long long) { EXPECT_EQ(w.Find("ghost_Tate"), nullptr); };
  off.atEnd = [&](World& w) { without = LiveState(w); };
  ASSERT_EQ(RunHeadless(on), 0);
  ASSERT_EQ(RunHeadless(off), 0);
  ::unsetenv("BRINDLEHOP_CONTENT");

  EXPECT_GT(ghostFrames, 600) << "the ghost is there from the stage's start";
  EXPECT_GT(travelled, 5.0f) << "the ghost moves along the path";
  EXPECT_LT(farthest, 0.3f) << "the same run: the ghost goes where the character goes";
  EXPECT_EQ(withGhost, without) << "the ghost changes nothing of the live run";
}

}  // namespace bh::test
