/*
 * Runs the charge as a small state machine driven by the animator. Update waits for the
 * "ChargeMove" state, fixes a goal, then moves the body until ChargeStop ends the run; when the
 * animator is back in "ChargeStart" the run is counted, and the boss either turns for another or
 * finishes. While the attack lasts, the boss's EnemyAttack carries this attack's damage, and
 * AttackEnd puts the earlier value back.
 */
#include "bosses/BossChargeAttack.h"

#include "bosses/BossAttackFields.h"

#include "enemies/EnemyAttack.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void BossChargeAttack::Start() {
  BossAttack::Start();
  if (PlayerCondition* pc = PlayerCondition::On(gameObject().Ancestor(3))) pc_.Reset(pc);
  if (GameObject* b = boss()) body_.Reset(b->GetComponent<Rigidbody2D>());
  // Saved once here, before any charge overwrites damagePower; AttackEnd restores this value, not
  // one set later by other code.
  if (const EnemyAttack* ea = m_enemyAttack.get()) m_enemyAttackDamage = ea->damagePower;
  else Log::Warning("BossChargeAttack on \"" + gameObject().Path() + "\": no EnemyAttack set");
  LoadSound(CHARGE_SOUUD_PATH);
}

void BossChargeAttack::SetVelocity(const Vec2& v) {
  if (Rigidbody2D* rb = body_.get()) rb->SetVelocity(v);
}

void BossChargeAttack::AttackStart() {
  BossAttack::AttackStart();
  if (EnemyAttack* ea = m_enemyAttack.get()) ea->damagePower = m_attackDamage;
  SetAttackTypeParam();
  m_isCharge = true;
}

void BossChargeAttack::AttackEnd() {
  BossAttack::AttackEnd();
  if (EnemyAttack* ea = m_enemyAttack.get()) ea->damagePower = m_enemyAttackDamage;
  m_isCharge = false;
}

void BossChargeAttack::SetGoal() {
  const GameObject* p = player();
  const float px = p ? p->transform().position().x : bossPosition().x;
  // The goal lies m_maxAttackRange beyond the player on the facing side: with the player at 2 and
  // a range of 3 it is 5 facing right and -1 facing left. Without a player the boss's own position
  // stands in.
  m_moveGoalPosX = px + (mirrored() ? -m_maxAttackRange : m_maxAttackRange);
}

void BossChargeAttack::ChargeStop() {
  // Cleared here so that the next run gets its full time.
  m_chargeMoveTimer = 0.0f;
  SetVelocity({0, 0});
  m_currentChargeState = eChargeAttackState::STOP;
  if (Animator* a = m_animator.get()) a->Play("ChargeStop");
}

void BossChargeAttack::ChargeStep() {
  if (pc_ && pc_->IsTimeStop()) {
    SetVelocity({0, 0});
    return;
  }
  const float x = bossPosition().x;
  const bool left = mirrored();
  // The time limit ends a run whose goal is never reached, for instance when something blocks the
  // body.
  if ((left ? x < m_moveGoalPosX : x > m_moveGoalPosX) || m_chargeMoveTimer > m_chargeMoveMaxTime) {
    ChargeStop();
    return;
  }
  m_chargeMoveTimer += world().time().deltaTime;
  SetVelocity({left ? -m_chargeMoveSpeed : m_chargeMoveSpeed, 0.0f});
}

void BossChargeAttack::Update() {
  if (pc_ && pc_->IsTimeStop()) {
    // The body would keep its last velocity through the time stop. Returning here also freezes the
    // run's timer, state and count, so the run resumes where it was.
    SetVelocity({0, 0});
    return;
  }
  Animator* a = m_animator.get();
  if (!a) return;
  if (a->IsInState("ChargeMove")) {
    if (m_currentChargeState == eChargeAttackState::MOVE) {
      ChargeStep();
    } else if (m_currentChargeState == eChargeAttackState::START) {
      // The goal is taken afresh as the movement begins, so it follows where the player is now; it
      // then stays fixed for the whole run.
      SetGoal();
      m_currentChargeState = eChargeAttackState::MOVE;
      PlayAttackSound();
    }
  }
  if (a->IsInState("ChargeStart") && m_currentChargeState == eChargeAttackState::STOP) {
    // Runs are counted after they end: with m_chargeNum at 4, counts 1 to 3 turn the boss round
    // and the fourth finishes the attack. Count and state are reset first, so the next charge
    // starts from the beginning.
    if (++m_chargeCount >= m_chargeNum) {
      m_chargeCount = 0;
      m_currentChargeState = eChargeAttackState::START;
      AttackEnd();
      RaiseFinishAttack();
    } else {
      SetMirrored(!mirrored());
      SetGoal();
      m_currentChargeState = eChargeAttackState::START;
    }
  }
}

void BossChargeAttack::Reflect(TypeBuilder<BossChargeAttack>& b) {
  ReflectBase(b);
  b.Field("m_chargeMoveSpeed", &BossChargeAttack::m_chargeMoveSpeed)
      .Field("m_chargeNum", &BossChargeAttack::m_chargeNum)
      .Field("m_enemyAttack", &BossChargeAttack::m_enemyAttack)
      .Field("m_moveGoalPosX", &BossChargeAttack::m_moveGoalPosX)
      .Field("m_chargeCount", &BossChargeAttack::m_chargeCount)
      .Field("m_enemyAttackDamage", &BossChargeAttack::m_enemyAttackDamage)
      .Field("m_chargeMoveMaxTime", &BossChargeAttack::m_chargeMoveMaxTime)
      .Field("m_chargeMoveTimer", &BossChargeAttack::m_chargeMoveTimer)
      .Field("m_isCharge", &BossChargeAttack::m_isCharge)
      .Field("m_currentChargeState", &BossChargeAttack::m_currentChargeState)
      .Operation("ChargeStop", &BossChargeAttack::ChargeStop);
}

}  // namespace bh
