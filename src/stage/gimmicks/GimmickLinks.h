#pragma once
// How stage gimmicks find the run state and apply the stop look.
#include "platform/core/fwd.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class Animator;
class PlayerCondition;

namespace gimmick {

/// The run state on the grandparent ("GameManager"), else on the great-grandparent.
[[nodiscard]] PlayerCondition* FindCondition(const GameObject& g);
/// Aiming or flying: the stage stands still for gimmicks.
[[nodiscard]] bool AimOrFly(const PlayerCondition* pc) noexcept;
void SetMaterial(SpriteRenderer* sr, const MaterialRef& m);
void SetSpeed(Animator* a, float speed);
void SetTrigger(Collider2D* c, bool trigger);

}  // namespace gimmick
}  // namespace bh
