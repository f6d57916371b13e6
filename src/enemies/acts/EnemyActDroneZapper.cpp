#include "enemies/acts/EnemyActDroneZapper.h"

#include "enemies/acts/ActSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace bh {

namespace {
bool IsSelfOrBelow(const GameObject* g, const GameObject& self) {
  for (; g; g = g->parent())
    if (g == &self) return true;
  return false;
}
}  // namespace

void EnemyActDroneZapper::Update() {
  if (Stopped()) return;
  // The ray starts inside the drone's own shapes: they are skipped, or it would only ever
  // see itself.
  for (const auto& hit : Physics2D::RaycastAll(Pos2(), RayVec, Physics2D::Infinity, Physics2D::AllLayers)) {
    if (IsSelfOrBelow(&hit.collider->gameObject(), gameObject())) continue;
    bool player = false;  // the character's probes are its children
    for (const GameObject* g = &hit.collider->gameObject(); g && !player; g = g->parent()) player = g->CompareTag("Player");
    acts::SetAnimBool(anim(), "Attack", player);
    return;
  }
}

}  // namespace bh
