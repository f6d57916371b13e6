/*
 * Runs the boss's healing as a state checked on each update: low hit points raise `startAura`,
 * timed steps heal through EnemyDestroy, and reaching the upper bound ends the state and starts
 * the cooldown. Start looks up the sibling components, and Hold switches the stop flags of those
 * that are present together. The guard writes some of the same flags.
 */
#include "bosses/aura/LouisAura.h"

#include "bosses/aura/LouisGuard.h"
#include "bosses/aura/LouisTracking.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh {

void LouisAura::Start() {
  anim_.Reset(GetComponent<Animator>());
  move_.Reset(GetComponent<EnemyMove>());
  attack_.Reset(GetComponent<EnemyAttack>());
  destroy_.Reset(GetComponent<EnemyDestroy>());
  tracking_.Reset(GetComponent<LouisTracking>());
  guard_.Reset(GetComponent<LouisGuard>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  ShowEffect(false);
}

void LouisAura::Hold(bool on) {
  if (EnemyMove* m = move_.get()) m->moveStop = on;
  if (EnemyAttack* e = attack_.get()) e->attackStop = on;
  if (LouisTracking* t = tracking_.get()) t->trackingStop = on;
  if (LouisGuard* g = guard_.get()) g->SetStopGuard(on);
  if (EnemyDestroy* d = destroy_.get()) d->stopDestroy = on;
}

void LouisAura::ShowEffect(bool on) {
  if (GameObject* fx = m_auraEffect.get(); fx && fx->activeSelf() != on) fx->SetActive(on);
}

void LouisAura::Update() {
  if (pc_ && pc_->IsTimeStop()) return;
  const float dt = world().time().deltaTime;
  // Both countdowns stand still in a time stop, because Update has returned before this point.
  m_recoveryTime -= dt;
  m_currentRecoveryCooltime -= dt;
  EnemyDestroy* d = destroy_.get();
  if (!d) return;
  Animator* a = anim_.get();
  // While the hit points stay at or below the threshold this block runs again every frame, so the
  // holds and the "Aura" state are reasserted. Between the two bounds (7 to 9 with the defaults)
  // `startAura` alone keeps the healing going.
  if (d->hitPoint <= m_startRecoveryHP && m_currentRecoveryCooltime <= 0.0f && !d->startDestroy) {
    startAura = true;
    if (a && !a->IsInState("Aura")) a->Play("Aura");
    Hold(true);
    if (a) {
      a->SetBool("isAura", true);
      a->SetBool("isAttack", false);
    }
    ShowEffect(true);
  }
  if (!startAura) return;
  // The countdown also runs outside the aura, so after a long wait it may stand at -19 and the
  // first step falls in the starting frame. Setting it to 1 instead of adding 1 keeps that backlog
  // from being healed in a burst.
  if (m_recoveryTime <= 0.0f) {
    m_recoveryTime = 1.0f;
    RecoveryHP();
  }
  if (d->hitPoint >= m_maxRecoveryHP) {
    startAura = false;
    Hold(false);
    if (a) {
      a->SetBool("isAura", false);
      a->SetBool("isAttack", true);
    }
    // The cooldown counts from the end of the aura, not from its start.
    m_currentRecoveryCooltime = m_recoveryCooltime;
    ShowEffect(false);
  }
}

void LouisAura::RecoveryHP() {
  if (EnemyDestroy* d = destroy_.get()) d->RecoveryHP(m_recoveryPointPerSecond);
}

void LouisAura::OnDisable() { ShowEffect(false); }

void LouisAura::Reflect(TypeBuilder<LouisAura>& b) {
  b.Field("m_startRecoveryHP", &LouisAura::m_startRecoveryHP)
      .Field("m_recoveryPointPerSecond", &LouisAura::m_recoveryPointPerSecond)
      .Field("m_maxRecoveryHP", &LouisAura::m_maxRecoveryHP)
      .Field("m_recoveryCooltime", &LouisAura::m_recoveryCooltime)
      .Field("m_recoveryTime", &LouisAura::m_recoveryTime)
      .Field("m_currentRecoveryCooltime", &LouisAura::m_currentRecoveryCooltime)
      .Field("startAura", &LouisAura::startAura)
      .Field("m_auraEffect", &LouisAura::m_auraEffect)
      .Operation("RecoveryHP", &LouisAura::RecoveryHP);
}

}  // namespace bh
