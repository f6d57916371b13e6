/*
 * Fires a single aimed shot when the attack animation raises isAttack, and reports low health to
 * the tutorial manager. StartAttack begins the animation, Update fires on the flag and ends it,
 * and `record` blocks any further shot.
 */
#include "menus/TutorialEnemy.h"

#include "enemies/EnemyStatus.h"
#include "enemies/acts/EnemyShoot.h"
#include "menus/TutorialManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {
constexpr float SHOT_LIFT = 0.2f;   ///< added to the aim's y
constexpr float DOWN_BELOW = 10.0f; ///< health under which the lesson counts it beaten
}  // namespace

void TutorialEnemy::Start() {
  status_.Reset(GetComponent<EnemyStatus>());
  anim_.Reset(GetComponent<Animator>());
  // The manager is expected exactly two levels up. Without it the enemy still shoots, but its
  // defeat is not reported.
  if (GameObject* g = gameObject().Ancestor(2)) tm_.Reset(g->GetComponent<TutorialManager>());
  if (!tm_) Log::Error("TutorialEnemy: no TutorialManager on the grandparent");
}

void TutorialEnemy::StartAttack() {
  // A resumed tutorial cues the attack from its own start, possibly before this one's.
  if (Animator* a = GetComponent<Animator>()) a->SetBool("Attack", true);
}

void TutorialEnemy::Update() {
  if (isAttack && !record) {
    const Vec3 from = transform().position();
    GameObject* shot = droneShot.empty() ? nullptr : world().Instantiate(droneShot, from + shotPos);
    Vec3 aim{0, 0, 0};
    if (const GameObject* p = player.get()) {
      // Player 3 left and 4 below: (-0.6, -0.8) becomes (-0.6, -0.6) after the lift, and is not
      // normalised again. With no player, or one at the same spot, the aim is (0, 0.2).
      const Vec3 d = p->transform().position() - from;
      if (glm::length(d) > 0.0f) aim = glm::normalize(d);
    }
    aim.y += SHOT_LIFT;
    aim.z = 0.0f;
    if (shot)
      if (EnemyShoot* s = shot->GetComponent<EnemyShoot>()) s->speedVec = aim;
    record = true;
    if (Animator* a = anim_.get()) a->SetBool("Attack", false);
  }
  // Nothing here lowers enemyDeath, so an early defeat still counts at step 20.
  if (status_ && status_->nowhp < DOWN_BELOW)
    if (TutorialManager* m = tm_.get()) m->enemyDeath = true;
}

void TutorialEnemy::Reflect(TypeBuilder<TutorialEnemy>& b) {
  b.Field("shotPos", &TutorialEnemy::shotPos)
      .Field("player", &TutorialEnemy::player)
      .Field("isAttack", &TutorialEnemy::isAttack)
      .Field("record", &TutorialEnemy::record)
      .Field("droneShot", &TutorialEnemy::droneShot)
      .Operation("StartAttack", &TutorialEnemy::StartAttack);
}

}  // namespace bh
