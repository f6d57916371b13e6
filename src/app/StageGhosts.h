#pragma once
// Ghosts of the player's own best runs. The runners call AfterStep after every frame: it
// follows the character of a stage run against the stage clock, keeps the path of a clear
// faster than the kept one in the device store, and at the start of a stage run, with the
// "ghosts" setting on, places the kept run's ghost (template "stage/ghost").
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "stage/GhostRun.h"

namespace bh {

class NumberStatusManager;
class PlayerCondition;
class World;

/// Device-store key of a stage's best run: GHOST_{chapter}_{stage}.
[[nodiscard]] std::string GhostKey(int chapter, int stage);

class StageGhosts {
 public:
  void AfterStep(World& world);

  /// The kept best run of a stage: its clear time and path (empty when none is kept or the
  /// kept text cannot be read).
  struct Kept {
    int clearTime = 0;
    std::vector<GhostRun::Sample> path;
  };
  [[nodiscard]] static Kept Load(int chapter, int stage);

 private:
  void Begin(World& world, PlayerCondition& pc);
  Ref<PlayerCondition> run_;
  Ref<GameObject> character_;
  Ref<NumberStatusManager> clock_;
  std::vector<GhostRun::Sample> path_;
  bool done_ = false;
};

}  // namespace bh
