/*
 * Installs a callback that turns a world's current state into JSON. The keys depend on which
 * components it finds: without a PlayerCondition the object holds only the result "none", and the
 * clock's figures and the stars appear only when their managers exist.
 */
#include "app/GameRunResult.h"

#include "app/Replay.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"

namespace bh {

void InstallGameRunResult() {
  SetRunResultProvider([](const World& world) {
    nlohmann::json out = {{"result", "none"}};
    const PlayerCondition* pc = world.FindObjectOfType<PlayerCondition>();
    if (!pc) return out;
    // Goal is tested first, so a run with both flags set reports "goal".
    out["result"] = pc->isGoal ? "goal" : (pc->isDeath ? "death" : "playing");
    out["health"] = pc->health;
    out["coin"] = pc->coin;
    out["gem"] = pc->gem;
    if (const auto* clock = world.FindObjectOfType<NumberStatusManager>()) {
      out["time"] = clock->GetClearTime();
      out["timeLeft"] = static_cast<int>(clock->timer);
      out["score"] = clock->totalScore();
    }
    if (const auto* missions = world.FindObjectOfType<MissionManager>())
      out["stars"] = {missions->mission_1, missions->mission_2, missions->mission_3};
    return out;
  });
}

}  // namespace bh
