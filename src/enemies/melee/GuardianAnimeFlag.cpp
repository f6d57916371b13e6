/*
 * Turns animation cues into calls on the guardian's attack. StartLaser walks through the aim table
 * by a counter, and AttackEnd only clears the attack flag; GuardianAttack's next update then hides
 * the body and laser.
 */
#include "enemies/melee/GuardianAnimeFlag.h"

#include "enemies/melee/GuardianAttack.h"
#include "platform/core/GameObject.h"

namespace bh {

namespace {
// Vertical parts of the three aims, each lower than the last.
constexpr float LASER_Y[3] = {-0.2f, -0.5f, -1.0f};
}  // namespace

void GuardianAnimeFlag::Start() {
  if (!guardianAttack)
    if (GameObject* c = gameObject().GetChild(0)) guardianAttack.Reset(c->GetComponent<GuardianAttack>());
}

void GuardianAnimeFlag::AttackEnd() {
  if (GuardianAttack* g = guardianAttack.get()) g->SetAttackStart(false);
}

void GuardianAnimeFlag::StartLaser() {
  GuardianAttack* g = guardianAttack.get();
  // Counts 0, 1 and 2 give -0.2, -0.5 and -1.0. The fourth call finds 3, sends 0, which means off,
  // and starts the count over.
  if (setVecCount < 3) {
    if (g) g->SetViewVec_Y(LASER_Y[setVecCount]);
    ++setVecCount;
    return;
  }
  if (g) g->SetViewVec_Y(0.0f);
  setVecCount = 0;
}

void GuardianAnimeFlag::Reflect(TypeBuilder<GuardianAnimeFlag>& b) {
  b.Field("guardianAttack", &GuardianAnimeFlag::guardianAttack)
      .Field("setVecCount", &GuardianAnimeFlag::setVecCount)
      .Operation("AttackEnd", &GuardianAnimeFlag::AttackEnd)
      .Operation("StartLaser", &GuardianAnimeFlag::StartLaser);
}

}  // namespace bh
