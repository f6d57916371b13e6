#pragma once
// On the boss root, beside its animator: the animation cues (attack shape on and off, fire
// a shot, allow the jump, cancel) reach the controller and its current attack, which sit on
// children the animator's own cues cannot address; touching the player straight ahead
// stops a charge.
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
  /// Lets the running attack make its one jump towards a player above.
  void SetAttackJump();
  /// Ends the running attack at the controller's next frame; nothing when none runs, so a
  /// late cue cannot cut the next attack short.
  void SetAttackCancel();
  void OnCollisionStay2D(const Collision2D& c) override;

  static void Reflect(TypeBuilder<BossAttackColliderOnOff>& b);
};

}  // namespace bh
