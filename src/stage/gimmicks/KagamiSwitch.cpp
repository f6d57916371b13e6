/*
 * Start records the guard's closed and open positions, and Update moves it toward one of them at
 * gardSpeed, so a change of isSwitch midway reverses it from where it stands.
 */
#include "stage/gimmicks/KagamiSwitch.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {
void MoveToward(Transform& t, const Vec3& target, float step) {
  const Vec3 p = t.position();
  const Vec3 d = target - p;
  const float dist = glm::length(d);
  // Landing exactly on the target prevents overshoot and, at distance 0, a division by zero.
  if (dist <= step) t.SetPosition(target);
  else t.SetPosition(p + d * (step / dist));
}
}  // namespace

void KagamiSwitch::Start() {
  SwitchBase::Start();
  GameObject* g = Gard.get();
  if (!g) {
    Log::Error("KagamiSwitch on \"" + gameObject().Path() + "\": no guard object");
    return;
  }
  gardPos = g->transform().position();
  // With the guard at x = 5, the open position is x = 2 if moveLeft is set, else x = 8; at the
  // default speed of 2 the slide takes 1.5 s.
  movePos = gardPos + Vec3(moveLeft ? -SLIDE : SLIDE, 0, 0);
}

void KagamiSwitch::Update() {
  if (ApplyLook(!isSwitch)) return;
  SetOn(isSwitch);
  gameObject().SetTag(isSwitch ? "Untagged" : "Ground");
  if (GameObject* g = Gard.get())
    MoveToward(g->transform(), isSwitch ? movePos : gardPos, gardSpeed * world().time().deltaTime);
}

void KagamiSwitch::Reflect(TypeBuilder<KagamiSwitch>& b) {
  b.Field("Gard", &KagamiSwitch::Gard)
      .Field("moveLeft", &KagamiSwitch::moveLeft)
      .Field("gardSpeed", &KagamiSwitch::gardSpeed)
      .Field("nomal", &KagamiSwitch::nomal)
      .Field("stop", &KagamiSwitch::stop)
      .Field("gardPos", &KagamiSwitch::gardPos)
      .Field("movePos", &KagamiSwitch::movePos)
      .Field("isSwitch", &KagamiSwitch::isSwitch);
}

}  // namespace bh
