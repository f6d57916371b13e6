#pragma once
// The last stage run, kept as a replay of its own: its input from the frame its stage scene
// started, cut a second after the goal or the miss, and (for a stage reached through the
// menus) the state it started in, so that a re-run from nothing stored plays it again. The
// desktop game saves it (F5); the ranking entry a clear files carries it. A run stepped with
// the measured frame time, or whose screen changed size, cannot be replayed and is not kept.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "app/ReplayFile.h"
#include "platform/services/RunRecording.h"

namespace bh {

class Scene;
class World;

class StageRunRecorder : public IRunRecording {
 public:
  /// Frames kept after the goal or the miss (the end of the run shows in the replay).
  static constexpr long long FRAMES_AFTER_END = 60;
  enum class State { None, Playing, Ending, Finished, Unrecordable };

  /// `firstScene` names the scene the program was started with (a direct run), so its
  /// replay names it as given.
  StageRunRecorder(std::uint64_t seed, std::string firstScene) : seed_(seed), firstScene_(std::move(firstScene)) {}
  /// A recorder in the world's services, so that ranking entries carry its stage runs.
  /// `whole` records the program's run from its first frame: a stage the program was
  /// started at files that replay instead (as every run did before stage runs were kept).
  static std::shared_ptr<StageRunRecorder> Install(World& world, std::uint64_t seed, std::string firstScene,
                                                   std::shared_ptr<const IRunRecording> whole);

  /// Before each step, with the input about to be applied: a stage scene that has become
  /// active starts a new run; `fixedStep` tells whether this step is the fixed `dt`.
  void BeforeStep(World& world, const std::vector<Touch>& touches, float vertical, const std::string& text,
                  bool fixedStep, float dt);
  /// After the step: notes the goal or the miss, and closes the run a second later.
  void AfterStep(World& world);

  [[nodiscard]] State state() const noexcept { return state_; }
  /// The run so far (all of it once Finished) and, once Finished, what it came to.
  [[nodiscard]] ReplayFile replay() const;
  [[nodiscard]] const nlohmann::json& result() const noexcept { return result_; }
  /// The stage run in progress or just over; nothing while it cannot be replayed.
  [[nodiscard]] std::optional<std::string> PackedReplay() const override;

 private:
  std::uint64_t seed_;
  std::string firstScene_;
  std::shared_ptr<const IRunRecording> whole_;
  std::filesystem::path contentRoot_;
  mutable std::string contentVersion_;  // hashing the content costs a moment: once, when first asked
  const Scene* scene_ = nullptr;
  bool firstSeen_ = false;
  bool atFirstScene_ = false;  // the run is of the scene the program was started at
  State state_ = State::None;
  InputRecorder recorder_;
  ReplayFile replay_;
  nlohmann::json result_;
  long long frame_ = 0, endAt_ = -1, recorded_ = 0;
  float lastVertical_ = 0.0f;
};

/// Saves a finished run under the data directory's saved runs, once a headless re-run of
/// it comes to the same result; the file written, or an empty path with `error` saying why.
[[nodiscard]] std::filesystem::path SaveFinishedRun(const std::filesystem::path& dataDir, const ReplayFile& replay,
                                                    const nlohmann::json& result, std::string& error);

}  // namespace bh
