#include "stage/gimmicks/GimmickLinks.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"

namespace bh::gimmick {

PlayerCondition* FindCondition(const GameObject& g) {
  for (int up : {2, 3})
    if (GameObject* a = g.Ancestor(up))
      if (auto* pc = a->GetComponent<PlayerCondition>()) return pc;
  return nullptr;
}

bool AimOrFly(const PlayerCondition* pc) noexcept { return pc && (pc->isRocketReady || pc->isRocket); }

void SetMaterial(SpriteRenderer* sr, const MaterialRef& m) {
  if (sr) sr->material = m;
}

void SetSpeed(Animator* a, float speed) {
  if (a) a->SetSpeed(speed);
}

void SetTrigger(Collider2D* c, bool trigger) {
  if (c && c->isTrigger() != trigger) c->SetIsTrigger(trigger);
}

}  // namespace bh::gimmick
