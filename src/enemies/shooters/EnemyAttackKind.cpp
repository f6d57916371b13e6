/*
 * Collects the enemy's components for the derived attackers and wraps them in small tests and
 * setters. Start looks them up on EnemyRoot, so a derived Start has to call it before relying on
 * them. Where a component is absent, its test answers false and its setter does nothing.
 */
#include "enemies/shooters/EnemyAttackKind.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyAttackKind::Start() {
  GameObject* r = EnemyRoot();
  if (!r) {
    Log::Error(Who() + "no enemy above it");
    return;
  }
  // Only empty references are looked up, so one that was already assigned is kept.
  if (!enemyMove) enemyMove.Reset(r->GetComponent<EnemyMove>());
  if (!enemyAttack) enemyAttack.Reset(r->GetComponent<EnemyAttack>());
  if (!enemyDestroy) enemyDestroy.Reset(r->GetComponent<EnemyDestroy>());
  if (!spriteRenderer) spriteRenderer.Reset(r->GetComponent<SpriteRenderer>());
  if (!animator) animator.Reset(r->GetComponent<Animator>());
  pc_.Reset(PlayerCondition::OfPiece(*r));
  if (!enemyMove || !enemyAttack || !enemyDestroy)
    Log::Error(Who() + "needs EnemyMove, EnemyAttack and EnemyDestroy beside it");
  if (!pc_) Log::Error(Who() + "no PlayerCondition on the stage root; it acts as if the stage never stops");
}

std::string EnemyAttackKind::Who() const { return std::string(TypeName()) + " on \"" + gameObject().Path() + "\": "; }

bool EnemyAttackKind::Dying() const { return enemyDestroy && enemyDestroy->isStartDestroy(); }
bool EnemyAttackKind::AttackStopped() const { return enemyAttack && enemyAttack->attackStop; }
bool EnemyAttackKind::TimeStop() const { return pc_ && pc_->IsTimeStop(); }

Vec2 EnemyAttackKind::Pos2() const {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

void EnemyAttackKind::SetMoveStop(bool s) {
  if (EnemyMove* m = enemyMove.get()) m->moveStop = s;
}

void EnemyAttackKind::SetHorStop(bool s) {
  if (EnemyMove* m = enemyMove.get()) m->horStop = s;
}

Sequence EnemyAttackKind::WaitRunning(float seconds) {
  // A little slack, so that 0.25 s at 60 frames a second is 15 frames, not 16.
  float waited = 0.0f;
  // A wait of 0 s fails this test at once and ends without giving up a frame.
  while (waited + 1e-4f < seconds) {
    co_await WaitFrame{};
    // The frame is awaited before it is counted. During a time stop the loop goes on yielding but
    // adds nothing, so 0.1 s waited before a stop is still 0.1 s after it.
    if (!TimeStop()) waited += world().time().deltaTime;
  }
}

void EnemyAttackKind::SetAnimBool(const char* name, bool v) {
  // The parameter check lets a kind raise its flag on an enemy whose animator does not have it.
  if (Animator* a = animator.get(); a && a->HasParameter(name)) a->SetBool(name, v);
}

}  // namespace bh
