/*
 * Looks ahead on behalf of one group member and raises the alarm for the whole group. The
 * controller hands itself over through SetCallPoliceController, and without one Update does
 * nothing. While `callPolice` is false the member looks for the player; while it is true it only
 * waits until its TrackingPlayer no longer tracks, then goes back to looking on the next update.
 */
#include "enemies/chasers/PoliceTrackingPlayer.h"

#include "enemies/SightRay.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/chasers/CallPoliceController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void PoliceTrackingPlayer::Start() {
  tracking_.Reset(GetComponent<TrackingPlayer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void PoliceTrackingPlayer::SetCallPoliceController(CallPoliceController* c) { callPoliceController.Reset(c); }

void PoliceTrackingPlayer::Update() {
  CallPoliceController* controller = callPoliceController.get();
  if (!controller || sight::TimeStop(pc_.get())) return;
  if (callPolice) {
    const TrackingPlayer* t = tracking_.get();
    if (!t || !t->trackingPlayer) callPolice = false;
    return;
  }
  viewVec = {sight::Facing(gameObject()), 0};
  const Vec3 p = transform().position();
  const RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, viewVec, viewLength, searchMask);
  if (!hit) return;
  // The ray reports the nearest shape, so ground in front of the player blocks the view, provided
  // `searchMask` includes the ground's layer.
  const int layer = hit.collider->gameObject().layer();
  if (layer == groundLayerNum || layer != playerLayerNum) return;
  controller->CallAllPolice();
  // CallAllPolice sets this on the members in the controller's list; setting it here also covers a
  // caller that is not in that list.
  callPolice = true;
}

void PoliceTrackingPlayer::Reflect(TypeBuilder<PoliceTrackingPlayer>& b) {
  b.Field("searchMask", &PoliceTrackingPlayer::searchMask)
      .Field("groundLayerNum", &PoliceTrackingPlayer::groundLayerNum)
      .Field("playerLayerNum", &PoliceTrackingPlayer::playerLayerNum)
      .Field("viewVec", &PoliceTrackingPlayer::viewVec)
      .Field("viewLength", &PoliceTrackingPlayer::viewLength)
      .Field("callPolice", &PoliceTrackingPlayer::callPolice)
      .Field("callPoliceController", &PoliceTrackingPlayer::callPoliceController)
      .Operation("SetCallPolice", &PoliceTrackingPlayer::SetCallPolice);
}

}  // namespace bh
