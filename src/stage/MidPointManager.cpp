/*
 * Runs a checkpoint once: Awake finds the gate's parts among its children, and the first touch by
 * the player changes them for good.
 */
#include "stage/MidPointManager.h"

#include "platform/physics/Collider2D.h"
#include "stage/GateContact.h"

namespace bh {

void MidPointManager::Awake() {
  tcol.Reset(GetComponent<Collider2D>());
  // Child order matters: child 0 is the platform and child 1 carries the gate's sprite.
  if (GameObject* g = gameObject().GetChild(0)) ground.Reset(g);
  if (GameObject* g = gameObject().GetChild(1)) gateSp.Reset(g->GetComponent<SpriteRenderer>());
}

void MidPointManager::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player") || Passed) return;
  stage::StopAndHop(other.gameObject());
  // With the trigger off and Passed set, flying through again does not stop the player.
  if (Collider2D* c = tcol.get()) c->SetEnabled(false);
  if (SpriteRenderer* s = gateSp.get()) s->material = passMat;
  Passed = true;
  if (GameObject* g = ground.get()) g->SetActive(true);
}

void MidPointManager::Reflect(TypeBuilder<MidPointManager>& b) {
  b.Field("Passed", &MidPointManager::Passed)
      .Field("passMat", &MidPointManager::passMat)
      .Field("tcol", &MidPointManager::tcol)
      .Field("ground", &MidPointManager::ground)
      .Field("gateSp", &MidPointManager::gateSp);
}

}  // namespace bh
