/*
 * Opens with a message for the video's outcome and, for a completed video only, adds one life
 * through the lives counter or, without one, straight in the player record.
 */
#include "economy/LiveWinManager.h"

#include "economy/LivesCountManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/Log.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void LiveWinManager::Say(const char* key) {
  OpenWindow();
  if (Text* t = Descrip.get()) t->text = Localize(key);
}

void LiveWinManager::OpenWindowComplete() {
  Say("LIFE_RECOVERY_MESSAGE");
  // The counter's healLives changes and saves the same record and also refreshes its display, so
  // the return is needed: falling through would add a second life.
  if (LivesCountManager* c = lcm.get()) {
    c->healLives();
    return;
  }
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->playerData) {
    Log::Warning("lives-result window: no player record for the recovered life");
    return;
  }
  // No cap is applied here; a LivesCountManager that runs later cuts anything above ten.
  db->playerData->life += 1;
  db->playerData->SaveLife();
}

void LiveWinManager::OpenWindowFailed() { Say("STOP_VIDEO_MESSAGE"); }

void LiveWinManager::OpenWindowUnavailable() { Say("VIDEO_NOT_AVAILABLE_MESSAGE"); }

void LiveWinManager::Reflect(TypeBuilder<LiveWinManager>& b) {
  ReflectWindow(b);
  b.Field("Descrip", &LiveWinManager::Descrip)
      .Field("lcm", &LiveWinManager::lcm)
      .Operation("OpenWindowComplete", &LiveWinManager::OpenWindowComplete)
      .Operation("OpenWindowFailed", &LiveWinManager::OpenWindowFailed)
      .Operation("OpenWindowUnavailable", &LiveWinManager::OpenWindowUnavailable);
}

}  // namespace bh
