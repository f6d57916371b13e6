#pragma once
// The replayable run's recording: what the runner applies each frame, and the replay of
// every frame so far on demand (for the ranking entry a clear files).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ReplayFile.h"
#include "platform/services/RunRecording.h"

namespace bh {

class World;

class RunRecorder : public IRunRecording {
 public:
  /// Installs a recorder of a run of `scene` in the world's services (the world's own seed,
  /// screen and content; frames of `dt` seconds).
  static std::shared_ptr<RunRecorder> Install(World& world, const std::string& scene, float dt);

  /// What is applied before stepping `frame` (frames in order from 0).
  void Add(long long frame, const std::vector<Touch>& touches, const std::map<std::string, float>& axes = {},
           const std::string& text = {});
  /// The replay of every frame added so far.
  [[nodiscard]] ReplayFile Replay() const;
  [[nodiscard]] std::optional<std::string> PackedReplay() const override;

 private:
  ReplayFile head_;
  std::string contentRoot_;
  mutable std::string contentVersion_;  // worked out on the first replay asked for
  InputRecorder input_;
};

}  // namespace bh
