/*
 * Chooses the sprite's material each frame from the run state on the parent object. Star wins over
 * invincible when both timers run, and without a renderer or run state nothing is changed.
 */
#include "player/PlayerEffects_Tate.h"

#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh {

void PlayerEffects_Tate::Awake() {
  sr_.Reset(GetComponent<SpriteRenderer>());
  if (GameObject* root = gameObject().parent()) pc_.Reset(root->GetComponent<PlayerCondition>());
}

void PlayerEffects_Tate::Update() {
  SpriteRenderer* sr = sr_.get();
  PlayerCondition* pc = pc_.get();
  if (!sr || !pc) return;
  if (pc->star > 0) sr->material = star;
  else if (pc->invincible > 0) sr->material = invincible;
  else sr->material = nomal;
}

}  // namespace bh
