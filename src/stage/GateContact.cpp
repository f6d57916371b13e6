/*
 * Both components are looked up separately from the entered object upward, so a character without
 * the rocket component still hops. Flight is cancelled before the hop starts.
 */
#include "stage/GateContact.h"

#include "platform/core/Log.h"
#include "player/RocketAction_Tate.h"
#include "player/TateMain.h"

namespace bh::stage {

void StopAndHop(GameObject& entered) {
  if (auto* rocket = entered.GetComponentInParent<RocketAction_Tate>()) rocket->RocketCancel();
  if (auto* tate = entered.GetComponentInParent<TateMain>()) tate->EnforcementJump();
  else Log::Warning("gate entered by \"" + entered.name() + "\", which is not the player character");
}

}  // namespace bh::stage
