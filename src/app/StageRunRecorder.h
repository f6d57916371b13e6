#pragma once
// The desktop game's last stage run, kept so the player can save it as a replay once it is
// over: its input from the frame its stage scene started, cut a second after the goal or
// the miss. A run stepped with the measured frame time, or whose screen changed size,
// cannot be replayed and is not kept.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "app/ReplayFile.h"

namespace bh {

class Scene;
class World;

class StageRunRecorder {
 public:
  /// Frames kept after the goal or the miss (the end of the run shows in the replay).
  static constexpr long long FRAMES_AFTER_END = 60;
  enum class State { None, Playing, Ending, Finished, Unrecordable };

  /// `firstScene` names the scene the program was started with (a direct run), so its
  /// replay names it as given.
  StageRunRecorder(std::uint64_t seed, std::string firstScene) : seed_(seed), firstScene_(std::move(firstScene)) {}

  /// Before each step, with the input about to be applied: a stage scene that has become
  /// active starts a new run; `fixedStep` tells whether this step is the fixed `dt`.
  void BeforeStep(World& world, const std::vector<Touch>& touches, float vertical, const std::string& text,
                  bool fixedStep, float dt);
  /// After the step: notes the goal or the miss, and closes the run a second later.
  void AfterStep(World& world);

  [[nodiscard]] State state() const noexcept { return state_; }
  /// The finished run (state Finished) and what it came to.
  [[nodiscard]] const ReplayFile& replay() const noexcept { return replay_; }
  [[nodiscard]] const nlohmann::json& result() const noexcept { return result_; }

 private:
  std::uint64_t seed_;
  std::string firstScene_;
  const Scene* scene_ = nullptr;
  bool firstSeen_ = false;
  State state_ = State::None;
  InputRecorder recorder_;
  ReplayFile replay_;
  nlohmann::json result_;
  long long frame_ = 0, endAt_ = -1;
  float lastVertical_ = 0.0f;
};

/// Saves a finished run under the data directory's saved runs, once a headless re-run of
/// it comes to the same result; the file written, or an empty path with `error` saying why.
[[nodiscard]] std::filesystem::path SaveFinishedRun(const std::filesystem::path& dataDir, const ReplayFile& replay,
                                                    const nlohmann::json& result, std::string& error);

}  // namespace bh
