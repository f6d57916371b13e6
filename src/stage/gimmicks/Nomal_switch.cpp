/*
 * Each running frame copies the pressed flag to the animator and its inverse to the guard.
 */
#include "stage/gimmicks/Nomal_switch.h"

#include "platform/core/GameObject.h"

namespace bh {

void Nomal_switch::Update() {
  if (ApplyLook(!isSwitch)) return;
  SetOn(isSwitch);
  if (GameObject* g = Gard.get(); g && g->activeSelf() == isSwitch) g->SetActive(!isSwitch);
}

}  // namespace bh
