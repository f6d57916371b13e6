/*
 * Moves the trap by its direction, speed and frame time, then probes ahead for ground and reverses
 * on a hit. A time stop holds both movement and turning.
 */
#include "stage/gimmicks/Trap_turn.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/GimmickLinks.h"

namespace bh {

void Trap_turn::Start() {
  sprite_.Reset(GetComponent<SpriteRenderer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void Trap_turn::Update() {
  if (SpriteRenderer* sr = sprite_.get()) sr->flipX = RayVec < 0.0f;
  const PlayerCondition* pc = pc_.get();
  if (pc && pc->IsTimeStop()) return;
  Vec3 p = transform().position();
  p.x += RayVec * speed * world().time().deltaTime;
  transform().SetPosition(p);
  // At x = 4 with RayVec = 1 the probe is at x = 5; ground there makes RayVec -1.
  for (Collider2D* c : Physics2D::OverlapPointAll({p.x + RayVec, p.y}, PROBE_MASK)) {
    if (c->gameObject().CompareTag("Ground")) {
      RayVec = -RayVec;
      // One flip per frame: a second ground collider at the point would undo the first.
      break;
    }
  }
}

void Trap_turn::Reflect(TypeBuilder<Trap_turn>& b) {
  b.Field("vertical", &Trap_turn::vertical).Field("speed", &Trap_turn::speed).Field("RayVec", &Trap_turn::RayVec);
}

}  // namespace bh
