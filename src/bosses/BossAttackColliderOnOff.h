#pragma once
// On the boss root, beside its animator: the animation cues (attack shape on and off, fire
// a shot) go to the current attack, and touching the player straight ahead stops a charge.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BossAttackController;
class BossChargeAttack;
class SpriteRenderer;

class BossAttackColliderOnOff : public Component {
 public:
  static constexpr int PLAYER_LAYER_NUM = 8;

  Ref<BossAttackController> m_attackController;
  Ref<SpriteRenderer> m_spriteRenderer;
  Ref<BossChargeAttack> m_bossChargeAttack;  ///< may be absent

  /// 1 switches the current attack's shape on, 0 off; other values do nothing.
  void EnableAttackCollision(int enable);
  void Shot();
  void OnCollisionStay2D(const Collision2D& c) override;

  static void Reflect(TypeBuilder<BossAttackColliderOnOff>& b);
};

}  // namespace bh
