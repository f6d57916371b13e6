#pragma once
// What every placed item shares: its look during the time stop and the coin magnet.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class PlayerCondition;

class ItemActBace : public Component {
 public:
  static constexpr float ATTRACT_RADIUS = 1.5f;
  MaterialRef nomal, stop;
  float attractSpeed = 10.0f;  ///< units per second
  bool Chest = false;
  bool isAttract = false;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<ItemActBace>& b);

 private:
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
