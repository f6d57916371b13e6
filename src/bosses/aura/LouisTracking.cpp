// The patrol is switched off by handing the movement over (EnemyMove's `instruction`), so
// the mover still holds the body in a time stop and under the stop flags while chasing.
#include "bosses/aura/LouisTracking.h"

#include <cmath>

#include "bosses/aura/LouisAttack.h"
#include "bosses/aura/LouisFacing.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void LouisTracking::Start() {
  body_.Reset(GetComponent<Rigidbody2D>());
  move_.Reset(GetComponent<EnemyMove>());
  if (!m_animator) m_animator.Reset(GetComponent<Animator>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  if (!player && pc_) player.Reset(pc_->gameObject().GetChild(1));
  if (!player) Log::Warning("LouisTracking on \"" + gameObject().Path() + "\": no player (child 1 of the stage root)");
  // The first child carrying a LouisAttack is the one StopAttackEvent will reach; later ones are
  // ignored.
  for (const auto& child : gameObject().children()) {
    if (auto* a = child->GetComponent<LouisAttack>()) {
      attack_.Reset(a);
      break;
    }
  }
}

bool LouisTracking::TimeStop() const { return pc_ && pc_->IsTimeStop(); }

void LouisTracking::Update() {
  if (trackingStop || TimeStop()) return;
  // Looking comes before chasing, so a sighting restarts the chase time before Tracking tests it
  // in the same frame.
  FindPlayer();
  Tracking();
  const EnemyMove* m = move_.get();
  // Written here only while `instruction` is set, that is, while this component has taken the
  // movement over from the patrol.
  if (Animator* a = m_animator.get(); a && body_ && m && m->instruction)
    a->SetFloat("EnemyVelocity", std::fabs(body_->velocity().x));
}

void LouisTracking::FindPlayer() {
  const float sign = louis::FacingSign(gameObject());
  viewVec = {3.0f * sign, 0.0f};
  const Vec2 origin = ToVec2(transform().position());
  // The length 3 of `viewVec` has no effect on the reach, which is `viewLength`; only its
  // direction is used, and it is never zero.
  const Vec2 dir = glm::normalize(viewVec);
  // Ahead, a hit on any layer of the mask except the ground counts as a sighting.
  if (const RaycastHit2D hit = Physics2D::Raycast(origin, dir, viewLength, searchMask);
      hit && hit.collider->gameObject().layer() != groundLayerNum) {
    TrackingStart();
    return;
  }
  if (!m_isCombat) return;
  // Behind, the test is stricter: only the two player layers make the boss turn about, so other
  // objects in the mask cannot spin it round.
  if (const RaycastHit2D back = Physics2D::Raycast(origin, -dir, viewLength, searchMask); back) {
    const int layer = back.collider->gameObject().layer();
    if (layer == PLAYER_LAYER_NUM || layer == PLAYER_INVINCIBLE_LAYER_NUM) {
      louis::Face(gameObject(), !louis::FacesRight(gameObject()));
      TrackingStart();
    }
  }
}

void LouisTracking::Tracking() {
  if (!trackingPlayer) return;
  const EnemyMove* m = move_.get();
  // Returning before the timer is advanced means that time spent held does not use up the chase.
  if (m && (m->moveStop || m->horStop)) return;
  Rigidbody2D* rb = body_.get();
  const GameObject* p = player.get();
  if (rb && p) {
    const float px = p->transform().position().x, bx = transform().position().x;
    Vec2 v = rb->velocity();
    // The band around the player keeps the boss from jittering. With the player at 5 and a
    // distance of 1, it walks right from 3.5, left from 6.5, and stands from 4 to 6 without
    // changing its facing. The vertical velocity is kept as it was.
    if (bx < px - m_trackingDistance) {
      v.x = m_trackingSpeed;
      louis::Face(gameObject(), true);
    } else if (bx > px + m_trackingDistance) {
      v.x = -m_trackingSpeed;
      louis::Face(gameObject(), false);
    } else {
      v.x = 0.0f;
    }
    rb->SetVelocity(v);
  }
  // Each sighting sets this back to zero, so the limit is reached only after `maxTrackingTime` of
  // chasing without one. It runs even when the body or the player is absent, so the patrol still
  // comes back.
  trackingTime += world().time().deltaTime;
  if (trackingTime >= maxTrackingTime) TrackingEnd();
}

void LouisTracking::SetPatrol(bool on) {
  if (EnemyMove* m = move_.get()) m->instruction = !on;
}

// Runs in every frame with a sighting, so it only sets state and may be repeated freely.
void LouisTracking::TrackingStart() {
  m_isCombat = true;
  trackingPlayer = true;
  trackingTime = 0.0f;
  SetPatrol(false);
}

// `m_isCombat` stays set, so the look behind and the combat test in LouisTeleport still hold after
// the chase.
void LouisTracking::TrackingEnd() {
  trackingTime = 0.0f;
  trackingPlayer = false;
  SetPatrol(true);
}

void LouisTracking::StopAttackEvent() {
  if (LouisAttack* a = attack_.get()) a->StopAttack();
}

void LouisTracking::Reflect(TypeBuilder<LouisTracking>& b) {
  b.Field("maxTrackingTime", &LouisTracking::maxTrackingTime)
      .Field("searchMask", &LouisTracking::searchMask)
      .Field("m_trackingSpeed", &LouisTracking::m_trackingSpeed)
      .Field("m_trackingDistance", &LouisTracking::m_trackingDistance)
      .Field("m_animator", &LouisTracking::m_animator)
      .Field("groundLayerNum", &LouisTracking::groundLayerNum)
      .Field("viewVec", &LouisTracking::viewVec)
      .Field("viewLength", &LouisTracking::viewLength)
      .Field("player", &LouisTracking::player)
      .Field("trackingPlayer", &LouisTracking::trackingPlayer)
      .Field("trackingTime", &LouisTracking::trackingTime)
      .Field("trackingStop", &LouisTracking::trackingStop)
      .Field("m_isCombat", &LouisTracking::m_isCombat)
      .Operation("SetTrackingStop", &LouisTracking::SetTrackingStop)
      .Operation("StopAttackEvent", &LouisTracking::StopAttackEvent);
}

}  // namespace bh
