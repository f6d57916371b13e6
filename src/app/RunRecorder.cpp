/*
 * Records a run as it is played, so that a replay of it can be made at any moment. Install fills
 * the fixed head from the world and registers the recorder as a service, Add extends the input and
 * the frame count, and Replay joins both into a copy, leaving the recording free to go on.
 */
#include "app/RunRecorder.h"

#include "app/Replay.h"
#include "app/ReplayPack.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

std::shared_ptr<RunRecorder> RunRecorder::Install(World& world, const std::string& scene, float dt) {
  auto r = std::make_shared<RunRecorder>();
  r->head_.programVersion = BH_VERSION;
  r->head_.scene = scene;
  r->head_.seed = world.options().seed;
  r->head_.dt = dt;
  r->head_.screenWidth = world.screenWidth();
  r->head_.screenHeight = world.screenHeight();
  r->contentRoot_ = world.options().contentRoot.string();
  world.services().Set<IRunRecording>(r);
  return r;
}

void RunRecorder::Add(long long frame, const std::vector<Touch>& touches, const std::map<std::string, float>& axes,
                      const std::string& text) {
  input_.Add(frame, touches, axes, text);
  // Frames count from 0, so after frame 119 the replay is 120 frames long.
  head_.frames = frame + 1;
}

ReplayFile RunRecorder::Replay() const {
  // Hashing every content file costs a moment: done once, when a replay is first asked for.
  if (contentVersion_.empty()) contentVersion_ = ContentVersion(contentRoot_);
  ReplayFile r = head_;
  r.contentVersion = contentVersion_;
  r.input = input_.ToJson();
  return r;
}

// Content that cannot be hashed or packed costs the replay, not the run: a ContentError becomes a
// warning and nullopt.
std::optional<std::string> RunRecorder::PackedReplay() const {
  try {
    return PackReplay(Replay());
  } catch (const ContentError& e) {
    Log::Warning(std::string("the run's replay is not kept: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace bh
