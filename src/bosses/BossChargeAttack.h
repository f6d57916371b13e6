#pragma once
// The boss's charge: m_chargeNum runs across the arena, each towards a goal just past the
// player, turning round between runs; the boss's body itself does the damage meanwhile.
#include "bosses/BossAttack.h"

namespace bh {

class EnemyAttack;
class Rigidbody2D;

class BossChargeAttack : public BossAttack {
 public:
  enum class eChargeAttackState { START = 0, MOVE = 1, STOP = 2 };

  float m_chargeMoveSpeed = 0.0f;  ///< world units per second
  int m_chargeNum = 4;
  Ref<EnemyAttack> m_enemyAttack;
  float m_moveGoalPosX = 0.0f;
  int m_chargeCount = 0;
  int m_enemyAttackDamage = 0;
  float m_chargeMoveMaxTime = 1.0f;  ///< seconds per run
  float m_chargeMoveTimer = 0.0f;
  bool m_isCharge = false;
  eChargeAttackState m_currentChargeState = eChargeAttackState::START;

  BossChargeAttack() { m_attackType = eAttackType::CHARGE; }
  void Start() override;
  void Update() override;
  void AttackStart() override;
  void AttackEnd() override;
  /// Ends the current run: the boss stands and plays "ChargeStop".
  void ChargeStop();
  [[nodiscard]] bool isCharge() const noexcept { return m_isCharge; }

  static void Reflect(TypeBuilder<BossChargeAttack>& b);

 private:
  void ChargeStep();
  void SetGoal();
  void SetVelocity(const Vec2& v);

  Ref<Rigidbody2D> body_;
};

}  // namespace bh

BH_ENUM_NAMES(bh::BossChargeAttack::eChargeAttackState, {bh::BossChargeAttack::eChargeAttackState::START, "START"},
              {bh::BossChargeAttack::eChargeAttackState::MOVE, "MOVE"},
              {bh::BossChargeAttack::eChargeAttackState::STOP, "STOP"});
