#include "enemies/acts/EnemyAct_Turn.h"

#include "enemies/acts/ActSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace bh {

void EnemyAct_Turn::Update() {
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
  if (Stopped()) return;
  transform().Translate({RayVec * speed * Time::deltaTime(), 0.0f, 0.0f});
  const Vec2 p = Pos2();
  Collider2D* front = acts::Probe({p.x + RayVec, p.y + 0.21f}, {0, 0}, 0.3f, layerMask);
  Collider2D* floor = acts::Probe({p.x + 1.4f * RayVec, p.y - 0.01f}, {0, 0}, 0.01f, layerMask);
  // Only a "Ground" wall turns it; other shapes ahead (boxes, gates) are walked into.
  if (acts::HasTag(front, "Ground") || (!front && !floor)) RayVec = -RayVec;
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
}

}  // namespace bh
