#pragma once
// The shieldman's guard: while it sees the player ahead it guards (EnemyDestroy.stopDestroy);
// a blow by an "Attack" object on the guarding shieldman raises the shield for 1.5 s, during
// which it stands, neither chases nor strikes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyDestroy;
class EnemyMove;
class PlayerCondition;
class ShieldmanAttack;
class SpriteRenderer;
class TrackingPlayer;

class AttackShield : public Component {
 public:
  int playerMask = 0;
  Vec2 viewVec{1, 0};
  float viewLength = 10.0f;
  bool startShield = false;
  float lateShieldTime = 1.5f;  ///< seconds the shield stays up
  Ref<ShieldmanAttack> shieldmanAttack;  ///< on child 0

  void Start() override;
  void Update() override;
  [[nodiscard]] bool GetStartShield() const noexcept { return startShield; }

  static void Reflect(TypeBuilder<AttackShield>& b);

 private:
  void Guard(bool up);
  float shieldTime_ = 0.0f;  // seconds the shield has been up (held during a time stop)
  Ref<SpriteRenderer> sprite_;
  Ref<Animator> anim_;
  Ref<EnemyMove> move_;
  Ref<EnemyDestroy> destroy_;
  Ref<TrackingPlayer> tracking_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
