/*
 * Small lookups and setters shared by the act components. Most of them accept an absent component
 * or a null pointer and then do nothing or return a neutral value, so callers can chain them
 * without checks of their own.
 */
#include "enemies/acts/ActSupport.h"

#include "enemies/EnemyStatus.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh::acts {

PlayerCondition* GameManagerCondition(World& world) { return PlayerCondition::On(world.Find("GameManager")); }

float NowHp(const GameObject& enemy, float fallback) {
  if (auto* s = enemy.GetComponent<EnemyStatus>()) return s->nowhp;
  return fallback;
}

Collider2D* Probe(const Vec2& origin, const Vec2& direction, float length, int mask) {
  // A miss leaves the collider null, which HasTag accepts directly.
  return Physics2D::Raycast(origin, direction, length, mask).collider;
}

bool HasTag(const Collider2D* c, std::string_view tag) { return c && c->gameObject().CompareTag(tag); }

void FaceLeft(GameObject& g, bool faceLeft) {
  if (auto* sr = g.GetComponent<SpriteRenderer>()) sr->flipX = faceLeft;
}

void SetAnimBool(Animator* a, std::string_view name, bool v) {
  // The parameter is checked first because not every enemy's animator has to define each flag.
  if (a && a->HasParameter(name)) a->SetBool(name, v);
}

}  // namespace bh::acts
