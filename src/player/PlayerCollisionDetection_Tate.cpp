#include "player/PlayerCollisionDetection_Tate.h"

#include "enemies/EnemyStatus.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace bh {

namespace {

constexpr float PROBE_LENGTH = 0.01f;

// The enemy's status sits on the hit object, its parent, or the parent's grandparent.
const EnemyStatus* EnemyStatusOf(const GameObject& g) {
  const GameObject* const places[] = {&g, g.Ancestor(1), g.Ancestor(3)};
  for (const GameObject* at : places)
    if (const EnemyStatus* s = at ? at->GetComponent<EnemyStatus>() : nullptr) return s;
  return nullptr;
}

}  // namespace

bool PlayerCollisionDetection_Tate::Probe(const Vec2& origin, const Vec2& dir) {
  RaycastHit2D hit = Physics2D::Raycast(origin, dir, PROBE_LENGTH, layerMask_);
  if (!hit) return false;
  GameObject& other = hit.collider->gameObject();
  const std::string& tag = other.tag();
  if (tag == "Ground") {
    abSticking = true;
    return true;
  }
  if (tag == "Enemy") {
    refuseCling_ = true;
    detEnemy = true;
    // An enemy nobody can measure counts as an obstacle.
    const EnemyStatus* status = EnemyStatusOf(other);
    return !status || status->nowhp >= 1.0f;
  }
  if (tag == "Trap" || tag == "RocketCancel") {
    refuseCling_ = true;
    return true;
  }
  return false;
}

void PlayerCollisionDetection_Tate::Check() {
  Vec3 p = transform().position();
  trp_ = {p.x, p.y};
  detEnemy = false;
  refuseCling_ = false;
  leftDet = Probe({trp_.x - 0.21f, trp_.y + 0.4f}, {1, 0});
  rightDet = Probe({trp_.x + 0.21f, trp_.y + 0.4f}, {-1, 0});
  downDet = Probe({trp_.x, trp_.y + 0.19f}, {0, 1});
  upDet = Probe({trp_.x, trp_.y + 0.61f}, {0, -1});
  // Flying along the floor into a trap, the foot probe meets "Ground" after the side probe
  // met the trap: the flight would cling to the trap. What cannot be clung to wins.
  if (refuseCling_) abSticking = false;
}

void PlayerCollisionDetection_Tate::Reflect(TypeBuilder<PlayerCollisionDetection_Tate>& b) {
  b.Field("leftDet", &PlayerCollisionDetection_Tate::leftDet)
      .Field("rightDet", &PlayerCollisionDetection_Tate::rightDet)
      .Field("downDet", &PlayerCollisionDetection_Tate::downDet)
      .Field("upDet", &PlayerCollisionDetection_Tate::upDet)
      .Field("abSticking", &PlayerCollisionDetection_Tate::abSticking)
      .Field("detEnemy", &PlayerCollisionDetection_Tate::detEnemy)
      .Operation("Check", &PlayerCollisionDetection_Tate::Check);
}

}  // namespace bh
