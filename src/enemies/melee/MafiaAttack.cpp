/*
 * Extends the wind-up strike with a waiting pose and a repeating punch. BeginAttack stores the
 * contact and starts the wait, the base Update calls Strike after the wind-up and EndAttack after
 * the punch, and EndAttack begins again while attackFlow is set. A new attack from contact needs
 * an entry, so staying inside relies on that repeat.
 */
#include "enemies/melee/MafiaAttack.h"

#include <cmath>

#include "enemies/EnemyMove.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace bh {

namespace {
constexpr Vec2 OUT_OF_REACH{100, 100};
}

void MafiaAttack::Start() {
  WindUpStrike::Start();
  if (!flagCollider) flagCollider.Reset(GetComponent<BoxCollider2D>());
  // Read before EndPunch can park the shape, or the parked position would be taken for the punch's
  // reach.
  if (BoxCollider2D* c = attackCollider.get()) originOffset = c->offset();
}

void MafiaAttack::BeginAttack(Collider2D& contact) {
  player.Reset(&contact);
  attackFlow = true;
  waitAttack = true;
  SetAnimBool("WaitAttack", true);
  attackDirection = DirectionTo(ClosestPoint(contact));
  Face(attackDirection);
  Hold(true);
  attackStart = true;
  attackTime = 0.0f;
  struck_ = false;
}

void MafiaAttack::EndWait() {
  waitAttack = false;
  SetAnimBool("WaitAttack", false);
}

void MafiaAttack::Strike() {
  struck_ = true;
  EndWait();
  if (!attackFlow) {
    Idle();
    return;
  }
  // The magnitude is taken first so that the side depends on attackDirection alone: a stored -1.5
  // with direction 1 becomes 1.5.
  originOffset = {std::fabs(originOffset.x) * static_cast<float>(attackDirection), originOffset.y};
  if (BoxCollider2D* c = attackCollider.get()) c->SetOffset(originOffset);
  SetShapeOn(true);
  punchStart = true;
  punchTime = 0.0f;
  SetAnimBool("StartPunch", true);
}

void MafiaAttack::Tick(float dt) {
  if (punchStart) punchTime += dt;
}

void MafiaAttack::EndPunch() {
  punchStart = false;
  punchTime = 0.0f;
  SetAnimBool("StartPunch", false);
  SetShapeOn(false);
  // Idle comes through here on each update without an attack, so the offset is written only when
  // it differs.
  if (BoxCollider2D* c = attackCollider.get(); c && c->offset() != OUT_OF_REACH) c->SetOffset(OUT_OF_REACH);
}

void MafiaAttack::EndAttack() {
  EndPunch();
  attackStart = false;
  attackTime = 0.0f;
  Hold(false);
  // Must stay last, since the resets above would wipe out the attack it starts.
  if (Collider2D* p = player.get(); attackFlow && p) BeginAttack(*p);
}

void MafiaAttack::Idle() {
  if (attackStart) Hold(false);
  if (waitAttack) EndWait();
  attackStart = false;
  attackTime = 0.0f;
  EndPunch();
}

// A punch under way still runs to its end, and the next update holds the enemy again; with
// attackFlow clear, EndAttack does not repeat it.
void MafiaAttack::OnPlayerExit(Collider2D& /*contact*/) {
  attackFlow = false;
  Hold(false);
  // Gone during the wait: no punch follows.
  if (attackStart && !punchStart) Idle();
  EndWait();
}

void MafiaAttack::Reflect(TypeBuilder<MafiaAttack>& b) {
  ReflectStrike(b);
  b.Field("flagCollider", &MafiaAttack::flagCollider)
      .Field("punchStart", &MafiaAttack::punchStart)
      .Field("punchTime", &MafiaAttack::punchTime)
      .Field("attackFlow", &MafiaAttack::attackFlow)
      .Field("player", &MafiaAttack::player)
      .Field("originOffset", &MafiaAttack::originOffset)
      .Field("waitAttack", &MafiaAttack::waitAttack);
}

}  // namespace bh
