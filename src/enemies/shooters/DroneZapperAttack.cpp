/*
 * Times a zap at the stops of a patrol, in step with its animation. Update raises the animation
 * flag, and the animation's cues then call SetOffsetDown and SetOffsetOrigin. Each cue moves the
 * body box at once and leaves the delayed half, zap on or moving on, to a routine.
 */
#include "enemies/shooters/DroneZapperAttack.h"

#include "enemies/shooters/KindReflection.h"

#include "enemies/EnemyMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void DroneZapperAttack::Start() {
  EnemyAttackKind::Start();
  if (!bodyCollider) bodyCollider.Reset(GetComponent<BoxCollider2D>());
  if (!attackCollider)
    if (GameObject* zap = gameObject().GetChild(0)) attackCollider.Reset(zap->GetComponent<BoxCollider2D>());
  if (!bodyCollider || !attackCollider) Log::Error(Who() + "needs its own box and a box on child 0 (the zap)");
  SetZap(false);
}

void DroneZapperAttack::SetZap(bool on) {
  BoxCollider2D* c = attackCollider.get();
  if (!c) return;
  c->SetEnabled(on);
  // The spark sprite sits on the same object as the zap box, so both switch together and the zap
  // shows while it can hit.
  if (auto* spark = c->gameObject().GetComponent<SpriteRenderer>()) spark->SetEnabled(on);
}

void DroneZapperAttack::Update() {
  EnemyMove* m = enemyMove.get();
  if (!m || TimeStop() || Dying()) return;
  // The end of a leg can last many frames; onAttack lets only the first of them start a zap and is
  // cleared once the leg end is over.
  if (m->CheckIterationEnd() && !onAttack) {
    onAttack = true;
    SetAnimBool("StartAttack", true);
  } else if (!m->CheckIterationEnd()) {
    onAttack = false;
  }
}

void DroneZapperAttack::SetOffsetDown() {
  // The box is lowered before the stop check, so it follows the animation even when the attack
  // itself is held back.
  if (BoxCollider2D* c = bodyCollider.get()) c->SetOffset(downOffset);
  if (AttackStopped()) return;
  SetMoveStop(true);
  StartSequence(ZapOn());
}

Sequence DroneZapperAttack::ZapOn() {
  co_await WaitRunning(lateAttackTime);
  // Asked again because the drone may have begun dying or been stopped during the wait.
  if (!Dying() && !AttackStopped()) SetZap(true);
}

void DroneZapperAttack::SetOffsetOrigin() {
  if (BoxCollider2D* c = bodyCollider.get()) c->SetOffset(originOffset);
  // The zap goes off at once, while the drone stands until MoveOn has waited out lateAnimeTime.
  SetZap(false);
  StartSequence(MoveOn());
}

Sequence DroneZapperAttack::MoveOn() {
  co_await WaitRunning(lateAnimeTime);
  SetMoveStop(false);
  SetAnimBool("StartAttack", false);
}

void DroneZapperAttack::Reflect(TypeBuilder<DroneZapperAttack>& b) {
  ReflectKind(b);
  b.Field("bodyCollider", &DroneZapperAttack::bodyCollider)
      .Field("attackCollider", &DroneZapperAttack::attackCollider)
      .Field("originOffset", &DroneZapperAttack::originOffset)
      .Field("downOffset", &DroneZapperAttack::downOffset)
      .Field("lateAttackTime", &DroneZapperAttack::lateAttackTime)
      .Field("lateAnimeTime", &DroneZapperAttack::lateAnimeTime)
      .Field("onAttack", &DroneZapperAttack::onAttack)
      .Operation("SetOffsetDown", &DroneZapperAttack::SetOffsetDown)
      .Operation("SetOffsetOrigin", &DroneZapperAttack::SetOffsetOrigin);
}

}  // namespace bh
