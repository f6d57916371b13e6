/*
 * SetPath puts the ghost on the first sample; LateUpdate then moves at_, an index kept between
 * frames, to the latest sample not later than the stage clock.
 */
#include "stage/GhostRun.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "stage/NumberStatusManager.h"

namespace bh {

void GhostRun::SetPath(std::vector<Sample> path) {
  path_ = std::move(path);
  at_ = 0;
  if (!path_.empty()) transform().SetPosition({path_[0].x, path_[0].y, transform().position().z});
}

void GhostRun::LateUpdate() {
  if (path_.empty()) return;
  const auto* clock = world().FindObjectOfType(clock_);
  if (!clock) return;
  // Elapsed time is the stage's length less the timer: 60 - 45 puts the ghost 15 seconds into the
  // run.
  const float t = clock->stageTime() - clock->timer;
  while (at_ + 1 < path_.size() && path_[at_ + 1].t <= t) ++at_;
  while (at_ > 0 && path_[at_].t > t) --at_;  // a clock set back (a retry from the midpoint)
  // Positions are not interpolated, and past the end the ghost stays on the last sample.
  transform().SetPosition({path_[at_].x, path_[at_].y, transform().position().z});
}

void GhostRun::Reflect(TypeBuilder<GhostRun>& b) {
  b.Property<int>(
      "samples", [](const GhostRun& g) { return static_cast<int>(g.samples()); }, [](GhostRun&, const int&) {});
}

}  // namespace bh
