#pragma once
// The stage solver: plays a stage through its knob, the way a patient player would, and
// keeps the touches of the first run that clears it (brindlehop solve, docs/replays.md).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace bh {

struct SolveOptions {
  std::string scene;
  std::uint64_t seed = 1;
  double budgetSeconds = 60;
  bool allMissions = false;  ///< keep searching until all three missions, not only the goal
  long long maxFrames = 6000;  ///< of one attempt
  long long fightFrames = 18000;  ///< of one attempt at a boss stage (the longer of the two)
  std::filesystem::path dataDir;  ///< each attempt starts from nothing stored here
  bool trace = false;
};

struct SolveResult {
  bool cleared = false;
  int missions = 0;  ///< fulfilled missions when the attempt ended
  long long frames = 0;  ///< frames of the best attempt (to its goal when cleared)
  int attempts = 0, launches = 0;
  int coins = 0, gems = 0, kills = 0, health = 0;
  float reachedY = 0, goalY = 0;
  bool boss = false;  ///< the stage has a boss to fight
  float bossHp = 0;  ///< the boss's hit points when the attempt ended
  double seconds = 0;
  nlohmann::json script = nlohmann::json::array();  ///< input script of the best attempt
};

/// Searches until a clear (all missions with allMissions) or the budget runs out; the result
/// is the best attempt (cleared first, then missions, then the boss's hit points left, then
/// height reached).
[[nodiscard]] SolveResult SolveStage(const SolveOptions& options);

/// brindlehop solve --scene NAME [--missions goal|all] [--budget SECONDS] [--seed N] --out FILE
void RegisterSolveCommand();

}  // namespace bh
