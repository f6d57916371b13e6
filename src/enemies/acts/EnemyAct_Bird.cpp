#include "enemies/acts/EnemyAct_Bird.h"

#include "enemies/acts/ActSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace bh {

void EnemyAct_Bird::Update() {
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
  if (Stopped() || Hp() < 0.0f) return;
  transform().Translate({RayVec * speed * Time::deltaTime(), 0.0f, 0.0f});
  const Vec2 p = Pos2();
  if (Collider2D* ahead = acts::Probe({p.x + RayVec, p.y}, {0, 0}, 0.3f, Physics2D::AllLayers)) {
    if (acts::HasTag(ahead, "Ground")) RayVec = -RayVec;
  } else {
    // Turn only while heading outward: a bird that overshot 3 units in one frame would
    // otherwise flip every frame and stay stuck beyond the bound.
    const float lx = transform().localPosition().x;
    if ((lx >= 3.0f && RayVec > 0.0f) || (lx <= -3.0f && RayVec < 0.0f)) RayVec = -RayVec;
  }
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
}

}  // namespace bh
