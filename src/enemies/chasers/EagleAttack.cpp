/*
 * Supplies the eagle's own parts of the swoop in SwoopAttack. Dive sets the attack velocity,
 * BiteReset adds the request to climb by setting `backMove`, and PreStep then climbs on each call
 * until the eagle is above `originPos`.
 */
#include "enemies/chasers/EagleAttack.h"

#include "enemies/EnemyMove.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

void EagleAttack::Start() {
  SwoopAttack::Start();
  // EnemyMove may start after this component: the patrol starts where the eagle stands.
  originPos = transform().position();
}

void EagleAttack::Dive(Rigidbody2D& rb, float direction) { rb.SetVelocity({assaultVelo.x * direction, assaultVelo.y}); }

void EagleAttack::PreStep() {
  if (backMove) BackMovePos();
}

void EagleAttack::BackMovePos() {
  Rigidbody2D* rb = body_.get();
  if (!rb) return;
  rb->SetVelocity({rb->velocity().x, backvelo});
  // The climb ends on the first step above the patrol height, so the eagle can settle a little
  // higher: at 5 units per second and 0.02 s steps, by up to about 0.1.
  if (transform().position().y > originPos.y) {
    backMove = false;
    rb->SetVelocity({rb->velocity().x, 0.0f});
  }
}

void EagleAttack::BiteReset() {
  SwoopAttack::BiteReset();
  backMove = true;
}

void EagleAttack::Reflect(TypeBuilder<EagleAttack>& b) {
  ReflectSwoop(b);
  b.Field("backMove", &EagleAttack::backMove)
      .Field("backvelo", &EagleAttack::backvelo)
      .Field("originPos", &EagleAttack::originPos)
      .Operation("BackMovePos", &EagleAttack::BackMovePos);
}

}  // namespace bh
