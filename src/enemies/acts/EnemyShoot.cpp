/*
 * Moves the shot by its transform, so skipping the Translate is enough to hold it and no velocity
 * has to be saved for the resume. A pause stops movement and animation, while aiming or flying
 * also swaps in the `stop` material. The hit test RemovesProjectile is shared with EnemyBom.
 */
#include "enemies/acts/EnemyShoot.h"

#include "enemies/acts/ActSupport.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"

namespace bh {

bool RemovesProjectile(const GameObject& other) {
  return !other.CompareTag("Enemy") && !other.CompareTag("Trap") && !other.CompareTag("Item");
}

void EnemyShoot::Start() {
  EnemyActBase::Start();
  if (speedVec.x < 0.0f) acts::FaceLeft(gameObject(), true);
  world().Destroy(&gameObject(), LIFE_TIME);
}

void EnemyShoot::Update() {
  PlayerCondition* pc = condition();
  auto* sr = gameObject().GetComponent<SpriteRenderer>();
  if (pc && pc->isPose) {
    if (anim()) anim()->SetSpeed(0.0f);
    return;
  }
  if (pc && pc->IsAimOrFly()) {
    if (anim()) anim()->SetSpeed(0.0f);
    if (sr) sr->material = stop;
    return;
  }
  // At speed 3 a unit `speedVec` moves the shot 0.06 units in a 0.02 s frame; a longer vector
  // makes it faster in proportion.
  transform().Translate(speedVec * (thisSpeed * Time::deltaTime()));
  if (anim()) anim()->SetSpeed(1.0f);
  if (sr) sr->material = nomal;
}

void EnemyShoot::OnTriggerEnter2D(Collider2D& other) {
  if (RemovesProjectile(other.gameObject())) world().Destroy(&gameObject());
}

}  // namespace bh
