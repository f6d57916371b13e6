#pragma once
// How stage gimmicks apply the stop look.
#include "platform/core/fwd.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class Animator;

namespace gimmick {

void SetMaterial(SpriteRenderer* sr, const MaterialRef& m);
void SetSpeed(Animator* a, float speed);
void SetTrigger(Collider2D* c, bool trigger);

}  // namespace gimmick
}  // namespace bh
