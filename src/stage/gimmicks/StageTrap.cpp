/*
 * Switches material, animator speed and isAttack together each frame, from the player's aim-or-fly
 * state. Contact with the player opens the trap and spawns its effect, but only reads the spent
 * flag.
 */
#include "stage/gimmicks/StageTrap.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/GimmickLinks.h"

namespace bh {

void StageTrap::Start() {
  anim_.Reset(GetComponent<Animator>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void StageTrap::Update() {
  // With no player condition the trap counts as running. A spent trap still gets the running look
  // and speed; only isAttack goes false.
  if (!(pc_ && pc_->IsAimOrFly()) || isSpecial) {
    gimmick::SetMaterial(sprite_.get(), nomal);
    isAttack = !existing;
    gimmick::SetSpeed(anim_.get(), 1.0f);
  } else {
    gimmick::SetMaterial(sprite_.get(), stop);
    isAttack = false;
    gimmick::SetSpeed(anim_.get(), 0.0f);
  }
}

void StageTrap::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player") || existing) return;
  if (Animator* a = anim_.get()) a->SetBool("Open", true);
  // Checked after the animator call, so a trap without an effect still opens.
  if (effect.empty()) return;
  // GameManager is looked up only when Start found no player condition.
  GameObject* root = pc_ ? &pc_->gameObject() : world().Find("GameManager");
  world().Instantiate(effect, transform().position(), {0, 0, 0}, root);
}

void StageTrap::Reflect(TypeBuilder<StageTrap>& b) {
  b.Field("isSpecial", &StageTrap::isSpecial)
      .Field("isLeft", &StageTrap::isLeft)
      .Field("isRight", &StageTrap::isRight)
      .Field("onlyOnce", &StageTrap::onlyOnce)
      .Field("existing", &StageTrap::existing)
      .Field("nomal", &StageTrap::nomal)
      .Field("stop", &StageTrap::stop)
      .Field("effect", &StageTrap::effect)
      .Field("isAttack", &StageTrap::isAttack);
}

}  // namespace bh
