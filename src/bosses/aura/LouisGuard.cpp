// The hit reaction is the drop of the boss's hit points: each drop marks a hit to answer,
// which the guard meets the next time the boss stands idle facing the player.
#include "bosses/aura/LouisGuard.h"

#include "bosses/aura/LouisFacing.h"
#include "bosses/aura/LouisTracking.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void LouisGuard::Start() {
  anim_.Reset(GetComponent<Animator>());
  move_.Reset(GetComponent<EnemyMove>());
  attack_.Reset(GetComponent<EnemyAttack>());
  destroy_.Reset(GetComponent<EnemyDestroy>());
  status_.Reset(GetComponent<EnemyStatus>());
  tracking_.Reset(GetComponent<LouisTracking>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  // Seeding the last value here lets a hit that lands before the first Update show up as a drop.
  if (const EnemyStatus* s = status_.get()) lastHp_ = s->nowhp;
}

bool LouisGuard::TimeStop() const { return pc_ && pc_->IsTimeStop(); }

bool LouisGuard::FindPlayer() {
  viewVec = {louis::FacingSign(gameObject()), 0.0f};
  return static_cast<bool>(Physics2D::Raycast(ToVec2(transform().position()), viewVec, viewLength, playerMask));
}

void LouisGuard::Update() {
  // Sampled ahead of the early returns, so a hit taken during a guard or a time stop is still
  // recorded. Going 10, 8, 9, 8 marks a hit at both drops, while the rise to 9 only moves the
  // reference. Drops that come while a hit is already waiting merge into that one.
  if (const EnemyStatus* s = status_.get()) {
    if (s->nowhp < lastHp_) SetDamaged();
    lastHp_ = s->nowhp;
  }
  // The ray is cast last, only once the cheaper flags allow a guard.
  if (m_stopGuard || startGuard || TimeStop() || !FindPlayer()) return;
  const Animator* a = anim_.get();
  if (!a || !a->IsInState("Idle") || !m_damaged) return;
  // One draw answers the waiting hit: `m_damaged` is cleared below whether or not the guard is
  // raised, so a lost draw is not repeated on the next frame.
  if (world().random().Range(0.0f, 1.0f) < m_damagedProb) {
    // Raised before the sequence starts, so the next Update cannot start a second guard.
    startGuard = true;
    StartSequence(Guard());
  }
  m_damaged = false;
}

void LouisGuard::Hold(bool on) {
  if (EnemyMove* m = move_.get()) m->horStop = on;
  if (LouisTracking* t = tracking_.get()) t->trackingStop = on;
  if (EnemyAttack* e = attack_.get()) e->attackStop = on;
  if (EnemyDestroy* d = destroy_.get()) d->stopDestroy = on;
}

Sequence LouisGuard::Guard() {
  if (TimeStop()) co_await WaitSeconds{TIME_STOP_WAIT};
  if (Animator* a = anim_.get()) {
    a->Play("GuardStart");
    a->SetBool("isGuard", true);
  }
  Hold(true);
  co_await WaitSeconds{m_guardTime};
  if (TimeStop()) co_await WaitSeconds{TIME_STOP_WAIT};
  // The guard counts as over here, but the holds stay until the closing clip has played: without
  // time stops about 3 + 0.217 seconds with the defaults.
  startGuard = false;
  if (Animator* a = anim_.get()) a->SetBool("isGuard", false);
  co_await WaitSeconds{GUARD_END_TIME};
  if (TimeStop()) co_await WaitSeconds{TIME_STOP_WAIT};
  Hold(false);
}

// Switched off (the boss fell): a guard under way ends where it stands; the death staging
// keeps its own holds.
void LouisGuard::OnDisable() {
  StopAllSequences();
  // The stopped sequence can no longer clear this flag, and Update would refuse every later guard
  // if it stayed set.
  startGuard = false;
}

void LouisGuard::SetStopGuard(bool s) {
  m_stopGuard = s;
  if (Animator* a = anim_.get()) a->SetBool("isGuard", false);
}

void LouisGuard::Reflect(TypeBuilder<LouisGuard>& b) {
  b.Field("playerMask", &LouisGuard::playerMask)
      .Field("m_guardTime", &LouisGuard::m_guardTime)
      .Field("m_damagedProb", &LouisGuard::m_damagedProb)
      .Field("viewVec", &LouisGuard::viewVec)
      .Field("viewLength", &LouisGuard::viewLength)
      .Field("startGuard", &LouisGuard::startGuard)
      .Field("m_damaged", &LouisGuard::m_damaged)
      .Field("m_stopGuard", &LouisGuard::m_stopGuard)
      .Operation("SetDamaged", &LouisGuard::SetDamaged)
      .Operation("SetStopGuard", &LouisGuard::SetStopGuard);
}

}  // namespace bh
