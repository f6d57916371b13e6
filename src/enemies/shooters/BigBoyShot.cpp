/*
 * Starts the gunner's sight ray at its own x and the muzzle's height, or at its own height when
 * there is no muzzle.
 */
#include "enemies/shooters/BigBoyShot.h"

#include "enemies/shooters/KindReflection.h"

#include "platform/core/GameObject.h"

namespace bh {

Vec2 BigBoyShot::RayOrigin() const {
  const GameObject* muzzle = shootPoint.get();
  return {transform().position().x, muzzle ? muzzle->transform().position().y : transform().position().y};
}

void BigBoyShot::Reflect(TypeBuilder<BigBoyShot>& b) {
  ReflectGunShot(b);
  b.Operation("PlayAttackSound", &BigBoyShot::PlayAttackSound);
}

}  // namespace bh
