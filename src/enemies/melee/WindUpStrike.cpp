// One clock per attack: attackTime runs from the detection, the hit shape switches on when
// it passes the wind-up and everything is put back when it passes the attack's length.
// The clock holds during a time stop, like every enemy clock, so nothing strikes while the
// player aims, flies or pauses (a player arriving meanwhile is faced, and struck after). An attack cut short by the attack switch (the registry's
// stop) puts the enemy's stance and flag back as well, so it does not stay frozen.
#include "enemies/melee/WindUpStrike.h"

#include <cmath>

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/KnockBack.h"
#include "player/PlayerCondition.h"

namespace bh {

void WindUpStrike::Start() {
  EnemyAttackKind::Start();
  GameObject* r = EnemyRoot();
  if (!r) return;
  if (!attackCollider)
    if (GameObject* shape = r->GetChild(1)) attackCollider.Reset(shape->GetComponent<BoxCollider2D>());
  if (!attackCollider) Log::Error(std::string(TypeName()) + " on \"" + r->Path() + "\": no hit shape (child 1)");
  SetShapeOn(false);
}

void WindUpStrike::Face(int direction) {
  if (SpriteRenderer* sr = spriteRenderer.get()) sr->flipX = direction != 1;
}

// A sprite on the hit shape's object shows the strike where the shape is.
void WindUpStrike::SetShapeOn(bool on) {
  BoxCollider2D* c = attackCollider.get();
  if (!c) return;
  if (c->enabled() != on) c->SetEnabled(on);
  if (auto* sr = c->gameObject().GetComponent<SpriteRenderer>()) {
    if (sr->enabled() != on) sr->SetEnabled(on);
    sr->offset = c->offset();
    sr->flipX = c->offset().x < 0.0f;
  }
}

void WindUpStrike::ShapeToSide(int direction) {
  BoxCollider2D* c = attackCollider.get();
  if (!c) return;
  const Vec2 o = c->offset();
  c->SetOffset({std::fabs(o.x) * static_cast<float>(direction), o.y});
  if (auto* kb = c->gameObject().GetComponent<KnockBack>()) {
    kb->isLeft = direction < 0;
    kb->isRight = direction > 0;
  }
}

Vec2 WindUpStrike::DetectorPos() const {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

Vec2 WindUpStrike::ClosestPoint(const Collider2D& player) const { return player.ClosestPoint(DetectorPos()); }

void WindUpStrike::Hold(bool on) {
  if (EnemyMove* m = enemyMove.get()) m->horStop = on;
}

int WindUpStrike::DirectionTo(const Vec2& point) const { return DetectorPos().x < point.x ? 1 : -1; }

void WindUpStrike::OnTriggerEnter2D(Collider2D& other) { OnPlayer(other, true); }
void WindUpStrike::OnTriggerStay2D(Collider2D& other) { OnPlayer(other, false); }

void WindUpStrike::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) OnPlayerExit(other);
}

void WindUpStrike::OnPlayer(Collider2D& other, bool entering) {
  if (!other.gameObject().CompareTag("Player") || !EnemyRoot()) return;
  if (Dying() || !MayStart(entering)) return;
  if (AttackStopped()) return;
  BeginAttack(other);
}

void WindUpStrike::BeginAttack(Collider2D& player) {
  Hold(true);
  SetAnimBool(AttackFlag(), true);
  attackDirection = DirectionTo(ClosestPoint(player));
  ShapeToSide(attackDirection);
  attackStart = true;
  attackTime = 0.0f;
  struck_ = false;
}

void WindUpStrike::Strike() {
  struck_ = true;
  if (MayStrike()) SetShapeOn(true);
}

void WindUpStrike::EndAttack() {
  attackStart = false;
  attackTime = 0.0f;
  Hold(false);
  SetShapeOn(false);
  SetAnimBool(AttackFlag(), false);
}

void WindUpStrike::Idle() {
  if (attackStart) {
    Hold(false);
    SetAnimBool(AttackFlag(), false);
  }
  attackStart = false;
  attackTime = 0.0f;
  SetShapeOn(false);
}

void WindUpStrike::Update() {
  if (!EnemyRoot()) return;
  if (Dying()) {
    SetShapeOn(false);  // a dying enemy hurts no one with its strike
    return;
  }
  if (!attackStart || AttackStopped()) {
    Idle();
    return;
  }
  if (TimeStop()) return;
  const float dt = world().time().deltaTime;
  attackTime += dt;
  Tick(dt);
  Face(attackDirection);
  Hold(true);
  if (!struck_ && attackTime >= lateAttackTime) Strike();
  if (attackTime > MaxAttackTime()) EndAttack();
}

}  // namespace bh
