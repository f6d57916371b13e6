/*
 * Stateless helpers for enemies that look for the player: a line-of-sight test, the sign of the
 * sprite's facing, and null-tolerant access to the time stop and animator.
 */
#include "enemies/SightRay.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh::sight {

bool SeesPlayer(const Vec2& origin, const Vec2& direction, float length, int mask, int groundLayer, int playerLayer) {
  // The nearest hit on either layer decides, and hits on other layers are passed over: ground at 3
  // and player at 5 gives false. The mask must include the ground layer, or walls do not block.
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, direction, length, mask)) {
    const int layer = hit.collider->gameObject().layer();
    if (layer == groundLayer) return false;
    if (layer == playerLayer) return true;
  }
  return false;
}

float Facing(const GameObject& g) {
  const auto* sr = g.GetComponent<SpriteRenderer>();
  return sr && sr->flipX ? -1.0f : 1.0f;
}

bool TimeStop(const PlayerCondition* pc) { return pc && pc->IsTimeStop(); }

void SetAnimBool(GameObject& g, const char* name, bool v) {
  if (auto* a = g.GetComponent<Animator>(); a && a->HasParameter(name)) a->SetBool(name, v);
}

}  // namespace bh::sight
