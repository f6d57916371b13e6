#pragma once
// Marker on enemy hitboxes: how hard they hit and whether their attack is stopped.
// Player damage itself is decided by the character's contact rules.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class DamageCollider : public Component {
 public:
  float damagePower = 10.0f;
  bool attackStop = false;
  Vec2 direction{0, 0};

  [[nodiscard]] float ReturnDamagePower() const noexcept { return damagePower; }
  void ChangeAttackStop(bool stop) noexcept { attackStop = stop; }
  [[nodiscard]] bool ReturnAttackStop() const noexcept { return attackStop; }

  static void Reflect(TypeBuilder<DamageCollider>& b) {
    b.Field("damagePower", &DamageCollider::damagePower)
        .Field("attackStop", &DamageCollider::attackStop)
        .Field("direction", &DamageCollider::direction)
        .Operation("ChangeAttackStop", &DamageCollider::ChangeAttackStop);
  }
};

}  // namespace bh
