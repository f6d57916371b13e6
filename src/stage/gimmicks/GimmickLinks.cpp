#include "stage/gimmicks/GimmickLinks.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"

namespace bh::gimmick {

void SetMaterial(SpriteRenderer* sr, const MaterialRef& m) {
  // Called every frame for every tile; the look rarely changes, and a string copy is not free.
  if (sr && !(sr->material == m)) sr->material = m;
}

void SetSpeed(Animator* a, float speed) {
  if (a) a->SetSpeed(speed);
}

void SetTrigger(Collider2D* c, bool trigger) {
  if (c && c->isTrigger() != trigger) c->SetIsTrigger(trigger);
}

}  // namespace bh::gimmick
