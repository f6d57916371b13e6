/*
 * Polls the hit points kept by EnemyStatus and, once their whole part is zero or less, stages the
 * death again on every Update. Start caches the sibling components; without an EnemyStatus, Update
 * does nothing. The staging raises the stop flags that EnemyMove and EnemyStatus read, stills the
 * body and fires the animator trigger, so its steps must bear repeating. During a time stop it
 * also starts a DeathCheck sequence, with deathCheck_ preventing a second one alongside it.
 * Removal is a separate operation, OnDestroyEnemy, which the staging does not call.
 */
#include "enemies/EnemyDestroy.h"

#include <cmath>

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/ComponentLink.h"
#include "player/PlayerCondition.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh {

namespace {
void Disable(Component* c) {
  if (c) c->SetEnabled(false);
}
}  // namespace

void EnemyDestroy::Start() {
  anim_.Reset(GetComponent<Animator>());
  box_.Reset(GetComponent<BoxCollider2D>());
  body_.Reset(GetComponent<Rigidbody2D>());
  attack_.Reset(GetComponent<EnemyAttack>());
  move_.Reset(GetComponent<EnemyMove>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  status_.Reset(GetComponent<EnemyStatus>());
  if (!status_) {
    Log::Error("EnemyDestroy on \"" + gameObject().Path() + "\": no EnemyStatus beside it");
    return;
  }
  hitPoint = status_->Hp;
}

void EnemyDestroy::Update() {
  EnemyStatus* st = status_.get();
  if (!st) return;
  // Truncation makes 0.9 count as 0, which agrees with EnemyStatus starting its death below 1.
  const int whole = static_cast<int>(std::trunc(st->nowhp));
  if (whole != hitPoint) {
    hitPoint = whole;
    DamageEnemy(0);
  }
  if (hitPoint <= 0) {
    AuraBossSwitchOff();
    OnDestroyStaging();
  }
}

void EnemyDestroy::AuraBossSwitchOff() {
  GameObject& g = gameObject();
  // An enemy without LouisAura is left alone here and dies through the isDeath trigger instead.
  if (!link::On(&g, "LouisAura")) return;
  Disable(anim_.get());
  for (const char* type : {"LouisAura", "LouisTeleport", "LouisTracking", "LouisGuard"}) Disable(link::On(&g, type));
  for (const auto& child : g.children()) Disable(link::On(child.get(), "LouisAttack"));
}

void EnemyDestroy::DamageEnemy(int /*attackPower*/) {
  if (hitPoint > 0) return;
  AuraBossSwitchOff();
  OnDestroyStaging();
}

void EnemyDestroy::InstructionDamageEnemy(int damage) { DamageEnemy(damage); }

void EnemyDestroy::OnDestroyStaging() {
  if (EnemyAttack* a = attack_.get()) a->attackStop = true;
  if (EnemyMove* m = move_.get()) m->moveStop = true;
  if (BoxCollider2D* b = box_.get()) b->SetEnabled(false);
  if (Rigidbody2D* rb = body_.get()) {
    if (!rb->isKinematic()) rb->SetBodyType(RigidbodyType2D::Kinematic);
    // A kinematic body ignores gravity but keeps its velocity, so without this it would drift on.
    rb->SetVelocity({0, 0});
  }
  startDestroy = true;
  // AuraBossSwitchOff turns this kind's animator off; going on could switch it back on during a
  // time stop.
  if (link::On(&gameObject(), "LouisAura")) return;
  Animator* a = anim_.get();
  if (a) a->SetTrigger("isDeath");
  // The animator is switched on only when a check starts: re-enabling it every frame
  // would let the death clip run through the whole time stop.
  if (a && HoldsDeathClip() && !deathCheck_) {
    a->SetEnabled(true);
    deathCheck_ = true;
    StartSequence(DeathCheck());
  }
}

// A fallen boss clears the stage, and the clear pauses it for good: held there, the boss's
// death clip would never end and the boss would stay on screen mid-fall.
bool EnemyDestroy::HoldsDeathClip() const {
  const PlayerCondition* pc = pc_.get();
  return pc && pc->IsTimeStop() && !pc->isGoal;
}

// With interval 0.1 the clip runs 0.1 s, is switched off, and the stop is then polled once a
// frame. If something enables the animator during the hold, the next pass grants another interval
// and switches it off again.
Sequence EnemyDestroy::DeathCheck() {
  for (;;) {
    Animator* a = anim_.get();
    if (!a) break;
    if (a->enabled()) {
      co_await WaitSeconds{interval};
      // Fetched again because the animator may have gone while the sequence was suspended.
      if (Animator* held = anim_.get()) held->SetEnabled(false);
    }
    // While the animator is off this is the loop's only suspension; without it the polling would
    // spin inside one frame.
    co_await WaitFrame{};
    if (!HoldsDeathClip()) {
      if (Animator* resumed = anim_.get()) resumed->SetEnabled(true);
      break;
    }
  }
  // Lets a later time stop start a new check if the enemy is still there.
  deathCheck_ = false;
}

void EnemyDestroy::OnDestroyEnemy() {
  if (gameObject().IsDestroyRequested()) return;
  const bool squawks = link::On(&gameObject(), "Squawker") != nullptr;
  world().Destroy(&gameObject(), squawks ? 0.5f : 0.0f);
}

void EnemyDestroy::RecoveryHP(int recoveryPoint) {
  // Zero and negative amounts are dropped, so a recovery can't act as damage.
  if (recoveryPoint <= 0) return;
  if (EnemyStatus* st = status_.get()) st->nowhp += static_cast<float>(recoveryPoint);
}

void EnemyDestroy::SetSoundManager(SoundManager* c) { soundManager.Reset(c); }
void EnemyDestroy::SetScoreManager(ScoreManager* c) { scoreManager.Reset(c); }
void EnemyDestroy::SetEnemyManager(EnemyManager* c) { enemyManager.Reset(c); }

// The blow is only recorded in blockDestroy, and only while stopDestroy is set. Without an
// EnemyStatus the reach test is skipped and the blow counts.
void EnemyDestroy::OnTriggerEnter2D(Collider2D& other) {
  if (!stopDestroy || !other.gameObject().CompareTag("Attack")) return;
  // The blow must reach the enemy itself, not its detection area.
  if (const EnemyStatus* st = status_.get(); st && !st->ReachesCol(other)) return;
  blockDestroy = true;
}

void EnemyDestroy::Reflect(TypeBuilder<EnemyDestroy>& b) {
  b.Field("hitPoint", &EnemyDestroy::hitPoint)
      .Field("startDestroy", &EnemyDestroy::startDestroy)
      .Field("interval", &EnemyDestroy::interval)
      .Field("stopDestroy", &EnemyDestroy::stopDestroy)
      .Field("blockDestroy", &EnemyDestroy::blockDestroy)
      .Field("soundManager", &EnemyDestroy::soundManager)
      .Field("scoreManager", &EnemyDestroy::scoreManager)
      .Field("enemyManager", &EnemyDestroy::enemyManager)
      .Field("objectNum", &EnemyDestroy::objectNum)
      .Operation("DamageEnemy", &EnemyDestroy::DamageEnemy)
      .Operation("InstructionDamageEnemy", &EnemyDestroy::InstructionDamageEnemy)
      .Operation("OnDestroyStaging", &EnemyDestroy::OnDestroyStaging)
      .Operation("OnDestroy", &EnemyDestroy::OnDestroyEnemy)
      .Operation("RecoveryHP", &EnemyDestroy::RecoveryHP)
      .Operation("SetStopDestroy", &EnemyDestroy::SetStopDestroy)
      .Operation("SetBlockDestroy", &EnemyDestroy::SetBlockDestroy)
      .Operation("SetObjectNum", &EnemyDestroy::SetObjectNum);
}

}  // namespace bh
