#pragma once
// A trap that patrols along x and turns back at ground one unit ahead of it.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;
class SpriteRenderer;

class Trap_turn : public Component {
 public:
  static constexpr int PROBE_MASK = 128;  ///< layer 7

  bool vertical = false;
  float speed = 1.0f;   ///< units per second
  float RayVec = 1.0f;  ///< patrol direction (+1 right, -1 left)

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Trap_turn>& b);

 private:
  Ref<SpriteRenderer> sprite_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
