/*
 * Copies the run state's star value into a child slider each frame and destroys its own object
 * once the value reaches zero.
 */
#include "stage/StarEffect.h"

#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"

namespace bh {

void StarEffect::Start() {
  pc_.Reset(gameObject().GetComponentInParent<PlayerCondition>());
  Slider* s = gameObject().GetComponentInChildren<Slider>();
  // The value at Start becomes the full end of the gauge.
  if (s && pc_) s->maxValue = pc_->star;
}

void StarEffect::Update() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  if (Slider* s = gameObject().GetComponentInChildren<Slider>()) s->value = pc->star;
  if (pc->star <= 0.0f && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

}  // namespace bh
