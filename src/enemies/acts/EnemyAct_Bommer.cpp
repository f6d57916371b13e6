/*
 * Throws a bomb when isAttack rises and uses AttackEnd as a latch, so a flag held over many frames
 * yields one throw.
 */
#include "enemies/acts/EnemyAct_Bommer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

void EnemyAct_Bommer::Start() {
  EnemyActBase::Start();
  if (!shootPoint) shootPoint.Reset(gameObject().GetChild(1));
  if (EnemyBom.empty()) Log::Error("EnemyAct_Bommer on \"" + gameObject().Path() + "\": no EnemyBom template; it never throws");
}

void EnemyAct_Bommer::Update() {
  if (Stopped()) {
    // Clearing both flags cancels the current throw; isAttack must be raised again after the stop.
    isAttack = false;
    AttackEnd = false;
    return;
  }
  if (!isAttack) {
    AttackEnd = false;
    return;
  }
  if (AttackEnd) return;
  AttackEnd = true;
  if (EnemyBom.empty()) return;
  // With radVec 1 and variance 0.2 the angle falls between 0.8 and 1.2. The force keeps the
  // magnitude of power at whatever angle comes out.
  const float angle = radVec + Random::Range(-variance, variance);
  const Vec3 at = shootPoint ? shootPoint->transform().position() : transform().position();
  GameObject* bomb = world().Instantiate(EnemyBom, at);
  if (!bomb) return;
  if (auto* rb = bomb->GetComponent<Rigidbody2D>()) rb->AddForce({std::cos(angle) * power, std::sin(angle) * power});
  else Log::Warning("EnemyAct_Bommer: bomb \"" + EnemyBom.name + "\" has no Rigidbody2D to throw");
}

}  // namespace bh
