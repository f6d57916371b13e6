/*
 * Turns player contact, by trigger or by collision, into one pressed flag, and gives derived
 * switches the shared look and animator calls. A derived Update is expected to call ApplyLook and
 * use its result to decide whether to go on.
 */
#include "stage/gimmicks/SwitchBase.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/GimmickLinks.h"

namespace bh {

void SwitchBase::Start() {
  anim_.Reset(GetComponent<Animator>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  box_.Reset(GetComponent<BoxCollider2D>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

// The flag is not a contact count: the latest enter or exit, of either kind, decides it.
void SwitchBase::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) isSwitch = true;
}

void SwitchBase::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) isSwitch = false;
}

void SwitchBase::OnCollisionEnter2D(const Collision2D& c) {
  if (c.gameObject() && c.gameObject()->CompareTag("Player")) isSwitch = true;
}

void SwitchBase::OnCollisionExit2D(const Collision2D& c) {
  if (c.gameObject() && c.gameObject()->CompareTag("Player")) isSwitch = false;
}

bool SwitchBase::ApplyLook(bool solidWhenStill) {
  const bool still = pc_ && pc_->IsAimOrFly();
  gimmick::SetMaterial(sprite_.get(), still ? stop : nomal);
  gimmick::SetSpeed(anim_.get(), still ? 0.0f : 1.0f);
  // Standing still without solidWhenStill leaves the collider as it was; the next running frame
  // makes it a trigger again.
  if (!still) gimmick::SetTrigger(box_.get(), true);
  else if (solidWhenStill) gimmick::SetTrigger(box_.get(), false);
  return still;
}

void SwitchBase::SetOn(bool on) {
  if (Animator* a = anim_.get()) a->SetBool("On", on);
}

}  // namespace bh
