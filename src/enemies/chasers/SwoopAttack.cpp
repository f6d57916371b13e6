/*
 * Runs a swoop as a two-state cycle on startAssault. While it is clear, Update looks ahead and a
 * sighting calls AssaultAttack; while it is set, a clock runs until BiteReset. Both ends switch
 * EnemyMove's instruction flag and the animation flag with the state, and subclasses supply the
 * duration, look angle and velocity.
 */
#include "enemies/chasers/SwoopAttack.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyMove.h"
#include "enemies/SightRay.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void SwoopAttack::Start() {
  body_.Reset(GetComponent<Rigidbody2D>());
  move_.Reset(GetComponent<EnemyMove>());
  anim_.Reset(GetComponent<Animator>());
  attack_.Reset(GetComponent<EnemyAttack>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void SwoopAttack::Update() {
  if ((attack_ && attack_->attackStop) || sight::TimeStop(pc_.get())) return;
  // Runs on every update that is not held, whether or not a swoop is under way.
  PreStep();
  if (startAssault) {
    assaultStopTime += world().time().deltaTime;
    if (assaultStopTime > MaxAssaultStopTime()) BiteReset();
    // No look-out on this update even if the swoop has just ended, so a new one starts on the next
    // update at the earliest.
    return;
  }
  if (FindPlayer()) AssaultAttack(sight::Facing(gameObject()));
}

bool SwoopAttack::FindPlayer() {
  const Vec3 p = transform().position();
  return sight::SeesPlayer({p.x, p.y}, {sight::Facing(gameObject()), LookY()}, viewLength, searchMask, groundLayerNum,
                           playerLayerNum);
}

void SwoopAttack::AssaultAttack(float direction) {
  if (Rigidbody2D* rb = body_.get()) Dive(*rb, direction);
  startAssault = true;
  assaultStopTime = 0.0f;
  if (AudioSource* s = m_attackAudioSource.get()) s->PlayOneShot(s->clip);
  sight::SetAnimBool(gameObject(), "StartAssault", true);
  if (EnemyMove* m = move_.get()) m->instruction = true;
}

void SwoopAttack::BiteReset() {
  assaultStopTime = 0.0f;
  startAssault = false;
  sight::SetAnimBool(gameObject(), "StartAssault", false);
  if (EnemyMove* m = move_.get()) m->instruction = false;
}

}  // namespace bh
