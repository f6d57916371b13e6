/*
 * Update derives tag, collider, material and animation speed from the run state every frame, while
 * OnTriggerEnter2D starts the break.
 */
#include "stage/gimmicks/BreakBox.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/GimmickLinks.h"

namespace bh {

void BreakBox::Start() {
  anim_.Reset(GetComponent<Animator>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  box_.Reset(GetComponent<BoxCollider2D>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void BreakBox::Update() {
  const bool still = pc_ && pc_->IsAimOrFly();
  gameObject().SetTag(still ? "Untagged" : "Ground");
  // The box must be a trigger during aim or flight, or the player would collide with it and
  // OnTriggerEnter2D would not run.
  gimmick::SetTrigger(box_.get(), still);
  gimmick::SetMaterial(sprite_.get(), still ? stop : nomal);
  gimmick::SetSpeed(anim_.get(), still ? 0.0f : 1.0f);
  if (destroy && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void BreakBox::OnTriggerEnter2D(Collider2D& other) {
  const PlayerCondition* pc = pc_.get();
  // Aiming alone does not break the box; isRocket must be set.
  if (!other.gameObject().CompareTag("Player") || !pc || !pc->isRocket) return;
  if (Animator* a = anim_.get()) a->SetBool("Death", true);
}

}  // namespace bh
