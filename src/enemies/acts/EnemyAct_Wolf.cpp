/*
 * Looks for the player, moves, then tests wall and floor at the new position. `isAttack` carries
 * the charge through frames in which the player is out of sight, and the sign of `RayVec` serves
 * as both travel direction and facing.
 */
#include "enemies/acts/EnemyAct_Wolf.h"

#include "enemies/acts/ActSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace bh {

void EnemyAct_Wolf::Update() {
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
  if (Stopped() || Hp() < 1.0f) return;
  Vec2 p = Pos2();
  if (acts::Probe({p.x + RayVec, p.y + 0.24f}, {acts::Sign(RayVec), 0.0f}, Physics2D::Infinity, pllayerMask)) {
    acts::SetAnimBool(anim(), "Attack", true);
    isAttack = true;
  } else if (!isAttack) {
    return;
  }
  transform().Translate({RayVec * speed * Time::deltaTime(), 0.0f, 0.0f});
  p = Pos2();
  Collider2D* wall = acts::Probe({p.x + RayVec, p.y + 0.32f}, {0, 1}, 0.3f, groundMask);
  // Reaches further out than the wall probe: with `RayVec` 0.3 it tests at x + 0.42 instead of x +
  // 0.3.
  Collider2D* floor = acts::Probe({p.x + 1.4f * RayVec, p.y - 0.01f}, {0, -1}, 0.1f, groundMask);
  if (acts::HasTag(wall, "Ground") || (!wall && !floor)) {
    isAttack = false;
    RayVec = -RayVec;
    acts::SetAnimBool(anim(), "Attack", false);
  }
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
}

}  // namespace bh
