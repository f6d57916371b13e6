/*
 * Polls the destroy flag each frame and requests removal only if none is pending.
 */
#include "stage/PlayerEffect.h"

#include "platform/core/World.h"

namespace bh {

void PlayerEffect::Update() {
  if (destroy && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void PlayerEffect::Reflect(TypeBuilder<PlayerEffect>& b) { b.Field("destroy", &PlayerEffect::destroy); }

}  // namespace bh
