#pragma once
// The star gauge shown on the player: a slider following the run state's `star`, removed
// once the star runs out.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;

class StarEffect : public Component {
 public:
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<StarEffect>&) {}

 private:
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
