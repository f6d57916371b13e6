/*
 * Calls the tutorial's Hosei once, when the object named player_Tate enters the trigger while
 * progress is at most 8.
 */
#include "menus/TutorialHosei.h"

#include "menus/TutorialManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

namespace bh {

void TutorialHosei::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().name() != "player_Tate") return;
  Log::Info("shot");
  TutorialManager* m = tm.get();
  if (shot || !m || m->progress > LAST_SKIPPABLE_STEP) return;
  shot = true;
  m->Hosei();
}

}  // namespace bh
