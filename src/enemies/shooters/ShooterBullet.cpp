/*
 * Ages, moves and removes one projectile. Update counts the lifetime first, then either holds the
 * shot still in its stop look or moves it one step, so a shot frozen by its shooter can still run
 * out. Start looks up the run state that tells of the time stop; where there is none, the stage
 * counts as running.
 */
#include "enemies/shooters/ShooterBullet.h"

#include "enemies/EnemyAttack.h"
#include "enemies/acts/ActSupport.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void ShooterBullet::Start() {
  if (!enemyAttack) enemyAttack.Reset(GetComponent<EnemyAttack>());
  if (!spriteRenderer) spriteRenderer.Reset(GetComponent<SpriteRenderer>());
  // Made at the scene root, it finds the run state by the stage root's name.
  pc_.Reset(acts::GameManagerCondition(world()));
}

bool ShooterBullet::StageStopped() const { return pc_ && pc_->IsTimeStop(); }

void ShooterBullet::Update() {
  if (!StageStopped()) age_ += world().time().deltaTime;
  // The slack absorbs rounding in the summed frame times: sixty steps of 1/60 s may end just below
  // 1.0, which would cost an extra frame.
  if (age_ + 1e-4f >= lifeTime) {
    if (!gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
    return;
  }
  SpriteRenderer* sr = spriteRenderer.get();
  auto* anim = GetComponent<Animator>();
  if (timeStop || StageStopped()) {
    if (sr && !stop.name.empty()) sr->material = stop;
    if (anim) anim->SetSpeed(0.0f);
    return;
  }
  if (sr && !nomal.name.empty()) sr->material = nomal;
  if (anim) anim->SetSpeed(1.0f);
  // The turret's shot is made turned 90 degrees, so its sprite's x is the world's y.
  if (sr && mirrors_) sr->flipX = (vertical_ ? moveVec.y : moveVec.x) < 0.0f;
  Vec3 p = transform().position();
  p.x += movSpeed * moveVec.x;
  p.y += movSpeed * moveVec.y;
  p.z = 0.0f;
  transform().SetPosition(p);
}

void ShooterBullet::OnTriggerEnter2D(Collider2D& other) {
  // A shot that ran out in Update may still touch something, so removal is not asked for twice.
  if (!other.gameObject().CompareTag("Enemy") && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void ShooterBullet::DumpExtra(nlohmann::json& out) const { out["age"] = age_; }

void ShooterBullet::SetMoveVec(float v) {
  if (vertical_) moveVec.y = v;
  else moveVec.x = v;
}

}  // namespace bh
