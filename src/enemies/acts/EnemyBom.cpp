/*
 * Suspends a physics-driven body and later gives it its motion back. Remember freezes the
 * animation, swaps the material and saves velocity and position, and `isGrav` marks that a saved
 * state is waiting. While the player aims or flies, Update pins the body to the saved position;
 * the first frame without a stop restores animation, material and velocity.
 */
#include "enemies/acts/EnemyBom.h"

#include "enemies/acts/EnemyShoot.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyBom::Start() {
  EnemyActBase::Start();
  if (!gameObject().GetComponent<Rigidbody2D>()) Log::Warning("EnemyBom on \"" + gameObject().Path() + "\": no Rigidbody2D");
  world().Destroy(&gameObject(), LIFE_TIME);
}

void EnemyBom::Remember() {
  if (anim()) anim()->SetSpeed(0.0f);
  if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->material = stop;
  if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) vel = rb->velocity();
  pos = Pos2();
  isGrav = true;
}

void EnemyBom::Update() {
  PlayerCondition* pc = condition();
  auto* rb = gameObject().GetComponent<Rigidbody2D>();
  if (pc && pc->isPose) {
    // Repeated on each paused frame, so `vel` and `pos` follow the moving body and the restore
    // does not use an older velocity.
    Remember();  // the body keeps moving during a pause
    return;
  }
  if (pc && pc->IsAimOrFly()) {
    if (!isGrav) {
      // Saved only on entering the hold: saving on later held frames would overwrite `vel` with
      // the zeroed velocity.
      Remember();
      return;
    }
    // Held still; the velocity gravity builds up meanwhile is dropped, `vel` comes back after.
    transform().SetPosition(Vec3{pos.x, pos.y, 0.0f});
    if (rb) rb->SetVelocity({0, 0});
    return;
  }
  if (!isGrav) return;
  if (anim()) anim()->SetSpeed(1.0f);
  if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->material = nomal;
  if (rb) rb->SetVelocity(vel);
  isGrav = false;
}

void EnemyBom::OnTriggerEnter2D(Collider2D& other) {
  if (RemovesProjectile(other.gameObject())) world().Destroy(&gameObject());
}

}  // namespace bh
