/*
 * Awake gathers the run state and missions from the parent, and the platform from child 0, which
 * it hides. A player touch then takes one of two paths, chosen by isBoss: close the gate only, or
 * also record the goal and make the character hop. Both paths switch the platform on and disable
 * the trigger.
 */
#include "stage/GoalManager.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "player/TateMain.h"
#include "stage/GateContact.h"
#include "stage/MissionManager.h"

namespace bh {

void GoalManager::Awake() {
  if (GameObject* parent = gameObject().parent()) {
    pc_.Reset(parent->GetComponent<PlayerCondition>());
    missions_.Reset(parent->GetComponent<MissionManager>());
  }
  tcol.Reset(GetComponent<Collider2D>());
  if (GameObject* g = gameObject().GetChild(0)) ground.Reset(g);
  // Whatever value isBoss was given in the data is replaced here: a Boss reference alone decides.
  isBoss = static_cast<bool>(Boss);
  if (GameObject* g = ground.get()) g->SetActive(false);
}

void GoalManager::AffterColl() {
  if (GameObject* g = ground.get()) g->SetActive(true);
}

void GoalManager::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  Collider2D* trigger = tcol.get();
  // The first touch disables the trigger, so a further event that still arrives is ignored.
  if (trigger && !trigger->enabled()) return;
  if (isBoss) {
    AffterColl();
    if (trigger) trigger->SetEnabled(false);
    return;
  }
  PlayerCondition* pc = pc_.get();
  if (pc && !pc->isGoal) {
    // The mission flag and isGoal are set before the report goes out, so both are in place when
    // SendStageClearData runs.
    if (MissionManager* m = missions_.get(); m && m->stageClear) m->mission_1 = true;
    pc->isGoal = true;
    pc->SendStageClearData();
  } else if (!pc) {
    Log::Warning("GoalManager: no run state on the gate's parent; the clear is not reported");
  }
  stage::StopAndHop(other.gameObject());
  if (trigger) trigger->SetEnabled(false);
  AffterColl();
}

void GoalManager::Reflect(TypeBuilder<GoalManager>& b) {
  b.Field("Boss", &GoalManager::Boss)
      .Field("isBoss", &GoalManager::isBoss)
      .Field("coll", &GoalManager::coll)
      .Field("tcol", &GoalManager::tcol)
      .Field("ground", &GoalManager::ground)
      .Operation("AffterColl", &GoalManager::AffterColl);
}

}  // namespace bh
