/*
 * Picks the sprite's material every frame from the player condition looked up at start; without
 * one, the running look stays.
 */
#include "stage/gimmicks/StageEffect.h"

#include "platform/core/GameObject.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/GimmickLinks.h"

namespace bh {

void StageEffect::Start() {
  sprite_.Reset(GetComponent<SpriteRenderer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void StageEffect::Update() { gimmick::SetMaterial(sprite_.get(), (pc_ && pc_->IsAimOrFly()) ? stop : nomal); }

}  // namespace bh
