/*
 * Drives the patrol by writing the body's velocity each frame. Update settles the holds first, in
 * order: time stop or moveStop, then horStop, then instruction; only when none applies does
 * MoveIteration run. The leg is measured by counted distance, not by the real position.
 */
#include "enemies/EnemyMove.h"

#include "enemies/EnemyMoveFields.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

bool EnemyMove::IsVerticalRotation(float zDegrees) noexcept { return zDegrees == 90.0f || zDegrees == 270.0f; }

void EnemyMove::Start() {
  body_.Reset(GetComponent<Rigidbody2D>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  if (!body_) Log::Error("EnemyMove on \"" + gameObject().Path() + "\": no Rigidbody2D");
  if (Rigidbody2D* rb = body_.get()) originGravity = rb->gravityScale();
  originPos = transform().position();
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  moveVer = IsVerticalRotation(transform().eulerAngles().z);
  moveVec = (sprite_ && sprite_->flipX) ? -1.0f : 1.0f;
}

bool EnemyMove::TimeStop() const { return pc_ && pc_->IsTimeStop(); }

void EnemyMove::GravityRestore() {
  Rigidbody2D* rb = body_.get();
  if (!rb) return;
  // After a hold a body with originGravity 3 goes from 0 to 1 on the first free frame and to 3 on
  // the next.
  rb->SetGravityScale(rb->gravityScale() == 0.0f ? 1.0f : originGravity);
}

void EnemyMove::Update() {
  Rigidbody2D* rb = body_.get();
  if (!rb) return;
  // The registry's stop switch and the death staging hold the body as the time stop does;
  // otherwise a registry stop would leave a patrolling enemy walking.
  if (TimeStop() || moveStop) {
    rb->SetVelocity({0, 0});
    rb->SetGravityScale(0.0f);
    return;
  }
  if (horStop) {
    GravityRestore();
    const Vec2 v = rb->velocity();
    rb->SetVelocity({0.0f, v.y});
    // A body with no vertical speed gets its own gravity at once, skipping the step through 1.
    if (v.y == 0.0f) rb->SetGravityScale(originGravity);
    return;
  }
  GravityRestore();
  if (instruction) return;
  if (!TimeStop()) MoveIteration();
}

void EnemyMove::MoveIteration() {
  Rigidbody2D* rb = body_.get();
  if (!rb) return;
  Vec2 v = rb->velocity();
  if (moveVer) v.y = moveVec * moveSpeed;
  else v.x = moveVec * moveSpeed;
  rb->SetVelocity(v);
  if (!CheckIterationEnd()) return;
  if (!TimeStop()) stopTime += world().time().deltaTime;
  // Only the patrol axis is stopped for a level walker, so it can still fall while it stands.
  rb->SetVelocity(moveVer ? Vec2{0, 0} : Vec2{0, rb->velocity().y});
  if (stopTime > maxStopTime) {
    moveDistance = 0.0f;
    stopTime = 0.0f;
    moveVec = -moveVec;
  }
}

bool EnemyMove::CheckIterationEnd() {
  if (!TimeStop()) moveDistance += moveSpeed * world().time().deltaTime;
  // With moveDelta 4 the leg ends once the count passes 8, about 0.8 s at speed 10. The count
  // keeps growing while the enemy stands, so this stays true until the turn resets it.
  return 2.0f * moveDelta < moveDistance;
}

void EnemyMove::Reflect(TypeBuilder<EnemyMove>& b) { ReflectBase(b); }

}  // namespace bh
