#pragma once
// Advances every live animator once per frame after the step sequences, and keeps the
// parsed controllers of a world so animators of one controller share it.
#include <map>
#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Subsystem.h"

namespace bh {

class AnimationSystem : public Subsystem {
 public:
  /// A controller by content path ("animations/window" or "animations/window.json"), parsed
  /// once; throws ContentError when it is missing or malformed.
  std::shared_ptr<const AnimatorController> Load(World& world, const std::string& path);
  /// Parses a controller file without caching it (content validation).
  static std::shared_ptr<const AnimatorController> LoadFile(World& world, const std::string& path);

  void OnAnimate(World& world) override;

 private:
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
};

/// Registers the animation component types.
void RegisterAnimationComponents();

}  // namespace bh
