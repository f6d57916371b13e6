/*
 * Shows and hides a gate and its platform together as the player enters and leaves the trigger.
 */
#include "stage/SafeGateManager.h"

#include "platform/physics/Collider2D.h"

namespace bh {

// Only finds the parts, with child 0 as platform and child 1 as gate; their active state stays as
// the scene set it until the first enter or exit.
void SafeGateManager::Awake() {
  tcol.Reset(GetComponent<Collider2D>());
  if (GameObject* g = gameObject().GetChild(0)) ground.Reset(g);
  if (GameObject* g = gameObject().GetChild(1)) gateSp.Reset(g);
}

void SafeGateManager::Show(bool on) {
  if (GameObject* g = gateSp.get()) g->SetActive(on);
  if (GameObject* g = ground.get()) g->SetActive(on);
}

void SafeGateManager::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) Show(true);
}

void SafeGateManager::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) Show(false);
}

void SafeGateManager::Reflect(TypeBuilder<SafeGateManager>& b) {
  b.Field("tcol", &SafeGateManager::tcol).Field("ground", &SafeGateManager::ground).Field("gateSp", &SafeGateManager::gateSp);
}

}  // namespace bh
