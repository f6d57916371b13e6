#pragma once
// What a stage run reads when it starts from the menus, beyond the scene itself: the chapter
// and stage chosen, the mode, the readied items, the clock and the random draws so far. A
// replay of such a run carries it ("start"), so that a re-run from nothing stored begins
// where the player's run began. It is outside input to whoever re-runs it: every field is
// checked and bounded, and an unknown key is refused.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace bh {

struct StageStartState {
  static constexpr int MAX_CHAPTER = 200;  ///< story chapters 1..10, bonus stages above 100
  static constexpr int MAX_STAGE = 100;
  static constexpr double MAX_TIME = 1.0e7;  ///< seconds the program had run (about 115 days)
  static constexpr std::uint64_t MAX_DRAWS = 50'000'000;  ///< drawn again at a re-run's start: bounded

  int chapter = 1;
  int stage = 1;
  bool easyMode = false;
  bool debugStage = false;  ///< the developer's bonus-stage clock
  bool fullHealthItem = false;  ///< readied in the menu: the stage starts with a full barrier
  bool starItem = false;        ///< readied: the stage starts with a star
  double time = 0.0;        ///< the world's clock as the stage's first frame began
  double fixedTime = 0.0;   ///< the physics clock, which steps at its own rate
  long long frame = 0;      ///< the world's frame count
  std::uint64_t draws = 0;  ///< draws from the random source (seeded with the replay's seed) so far

  [[nodiscard]] nlohmann::json ToJson() const;
  /// Throws ContentError naming `file` and the place of a problem (under "/start").
  static StageStartState FromJson(const nlohmann::json& j, const std::string& file);
  friend bool operator==(const StageStartState&, const StageStartState&) = default;
};

}  // namespace bh
