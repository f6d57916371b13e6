/*
 * Watches ahead of the wolf for the player and throws it forward in a leap. The flag startBite
 * splits Update in two: while it is set only the recovery clock runs, otherwise the sight check
 * may call Leap. Leap sets the flag and pauses TrackingPlayer, and the end of the recovery undoes
 * both.
 */
#include "enemies/melee/WolfBite.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/SightRay.h"
#include "enemies/TrackingPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void WolfBite::Start() {
  sprite_.Reset(GetComponent<SpriteRenderer>());
  body_.Reset(GetComponent<Rigidbody2D>());
  anim_.Reset(GetComponent<Animator>());
  tracking_.Reset(GetComponent<TrackingPlayer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void WolfBite::Update() {
  if (sight::TimeStop(pc_.get())) return;
  if (startBite) {
    biteStopTime += world().time().deltaTime;
    // The limit must be passed, not just reached: with frames of 0.125 s the fourth brings the
    // clock to exactly 0.5 and the fifth ends the recovery.
    if (biteStopTime > maxBiteStopTime) {
      if (TrackingPlayer* t = tracking_.get()) t->trackingStop = false;
      biteStopTime = 0.0f;
      startBite = false;
      sight::SetAnimBool(gameObject(), "StartBite", false);
    }
    // This also covers the frame that ends the recovery, so the next look comes one frame later.
    return;
  }
  // A wolf held by the registry or dying does not leap.
  const auto* attack = GetComponent<EnemyAttack>();
  const auto* destroy = GetComponent<EnemyDestroy>();
  // Tested after the recovery branch, so a stop or a death bars new leaps but does not leave the
  // chase paused.
  if ((attack && attack->attackStop) || (destroy && destroy->startDestroy)) return;
  const float facing = sight::Facing(gameObject());
  const Vec3 p = transform().position();
  if (sight::SeesPlayer({p.x, p.y}, {facing, 0}, viewLength, searchMask, groundLayerNum, playerLayerNum)) Leap(facing);
}

void WolfBite::Leap(float facing) {
  // Only x is mirrored: with a facing of -1 the default leap is {-30, 10}.
  if (Rigidbody2D* rb = body_.get()) rb->SetVelocity({biteVelo.x * facing, biteVelo.y});
  startBite = true;
  if (AudioSource* s = m_attackAudioSource.get()) s->PlayOneShot(s->clip);
  sight::SetAnimBool(gameObject(), "StartBite", true);
  if (TrackingPlayer* t = tracking_.get()) t->trackingStop = true;
}

void WolfBite::Reflect(TypeBuilder<WolfBite>& b) {
  b.Field("m_attackAudioSource", &WolfBite::m_attackAudioSource)
      .Field("searchMask", &WolfBite::searchMask)
      .Field("groundLayerNum", &WolfBite::groundLayerNum)
      .Field("playerLayerNum", &WolfBite::playerLayerNum)
      .Field("viewLength", &WolfBite::viewLength)
      .Field("biteVelo", &WolfBite::biteVelo)
      .Field("startBite", &WolfBite::startBite)
      .Field("biteStopTime", &WolfBite::biteStopTime);
}

}  // namespace bh
