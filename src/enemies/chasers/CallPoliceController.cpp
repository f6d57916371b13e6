/*
 * Holds a group of enemies back and releases them together. Start collects the children and sets
 * `trackingStop` on those that have a PoliceTrackingPlayer, which also receives a reference to
 * this controller so that it can call CallAllPolice. That call starts the tracking of the members
 * still present, while Update keeps the list free of dead and dying ones.
 */
#include "enemies/chasers/CallPoliceController.h"

#include <algorithm>

#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyFlipAnime.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/chasers/PoliceTrackingPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bh {

void CallPoliceController::Start() {
  for (const auto& child : gameObject().children()) SetPoliceInstance(child.get());
}

void CallPoliceController::SetPoliceInstance(GameObject* member) {
  if (!member) return;
  // A member without a PoliceTrackingPlayer still joins, and so keeps the controller alive, but
  // its tracking is not held back.
  policeInstance.emplace_back(member);
  if (auto* p = member->GetComponent<PoliceTrackingPlayer>()) {
    p->SetCallPoliceController(this);
    if (auto* t = member->GetComponent<TrackingPlayer>()) t->trackingStop = true;
  }
}

void CallPoliceController::Update() {
  // Tested before the pruning below, so the controller goes one update after its last member left
  // the list.
  if (policeInstance.empty()) {
    world().Destroy(this);
    return;
  }
  std::erase_if(policeInstance, [](const Ref<GameObject>& m) {
    if (!m) return true;
    const auto* d = m->GetComponent<EnemyDestroy>();
    return d && d->startDestroy;
  });
}

void CallPoliceController::CallAllPolice() {
  for (const Ref<GameObject>& m : policeInstance) {
    if (!m) continue;
    if (auto* f = m->GetComponent<EnemyFlipAnime>()) f->ResetRatePos();
    if (auto* p = m->GetComponent<PoliceTrackingPlayer>()) p->SetCallPolice(true);
    if (auto* t = m->GetComponent<TrackingPlayer>()) {
      t->TrackingStart();
      t->trackingStop = false;
    }
  }
}

void CallPoliceController::Reflect(TypeBuilder<CallPoliceController>& b) {
  b.Field("policeInstance", &CallPoliceController::policeInstance)
      .Operation("CallAllPolice", &CallPoliceController::CallAllPolice);
}

}  // namespace bh
