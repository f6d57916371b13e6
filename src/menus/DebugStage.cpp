/*
 * Keeps a debug switch in step between `isDebug`, MainStatusManager and the marker object, and
 * reserves it for administrators. Start takes over the stored state and hides the button;
 * ShowForAdmin then waits for the player record to decide whether the button appears or the switch
 * is turned off.
 */
#include "menus/DebugStage.h"

#include "menus/MapIconManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "player/MainStatusManager.h"

namespace bh {

void DebugStage::Start() {
  if (MainStatusManager::Instance) isDebug = MainStatusManager::Instance->debugStage();
  if (GameObject* b = button.get()) b->SetActive(false);
  ShowState();
  StartSequence(ShowForAdmin());
}

Sequence DebugStage::ShowForAdmin() {
  // Polls because both the database manager and its record may appear after this component starts.
  while (!DatabaseManager::Instance || !DatabaseManager::Instance->playerData)
    co_await WaitSeconds(RECORD_POLL_SECONDS);
  const bool admin = DatabaseManager::Instance->playerData->admin;
  if (GameObject* b = button.get()) b->SetActive(admin);
  // A switch left on by an administrator opens nothing for the next player on the device.
  if (!admin && isDebug) {
    isDebug = false;
    if (MainStatusManager::Instance) MainStatusManager::Instance->SetDebugStage(false);
    ShowState();
    if (MapIconManager* m = mim.get()) m->SliderSet();
  }
}

void DebugStage::ShowState() {
  if (GameObject* m = marker.get()) m->SetActive(isDebug);
}

// Checks the record again, since the operation can also be reached by name while the button is
// hidden.
void DebugStage::DebugSwitch() {
  const DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->playerData || !db->playerData->admin) return;
  isDebug = !isDebug;
  if (MainStatusManager::Instance) MainStatusManager::Instance->SetDebugStage(isDebug);
  ShowState();
  if (MapIconManager* m = mim.get()) {
    m->SliderSet();
    if (!m->selectslider) m->GoPanel();
  }
}

void DebugStage::Reflect(TypeBuilder<DebugStage>& b) {
  b.Field("isDebug", &DebugStage::isDebug)
      .Field("button", &DebugStage::button)
      .Field("marker", &DebugStage::marker)
      .Field("mim", &DebugStage::mim)
      .Operation("DebugSwitch", &DebugStage::DebugSwitch);
}

}  // namespace bh
