#pragma once
// The healing aura: at m_startRecoveryHP hit points or fewer the boss withdraws, holds still
// and regains m_recoveryPointPerSecond a second until m_maxRecoveryHP, then cannot start it
// again for m_recoveryCooltime seconds.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyAttack;
class EnemyDestroy;
class EnemyMove;
class LouisGuard;
class LouisTracking;
class PlayerCondition;

class LouisAura : public Component {
 public:
  int m_startRecoveryHP = 6;
  int m_recoveryPointPerSecond = 1;
  int m_maxRecoveryHP = 10;
  float m_recoveryCooltime = 15.0f;  ///< seconds
  float m_recoveryTime = 1.0f;       ///< countdown to the next recovery tick
  float m_currentRecoveryCooltime = 0.0f;
  bool startAura = false;
  Ref<GameObject> m_auraEffect;  ///< shown while in the aura; may be absent

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// One recovery step.
  void RecoveryHP();
  [[nodiscard]] bool GetLouisHasAura() const noexcept { return startAura; }

  static void Reflect(TypeBuilder<LouisAura>& b);

 private:
  void Hold(bool on);
  void ShowEffect(bool on);

  Ref<Animator> anim_;
  Ref<EnemyMove> move_;
  Ref<EnemyAttack> attack_;
  Ref<EnemyDestroy> destroy_;
  Ref<LouisTracking> tracking_;
  Ref<LouisGuard> guard_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
