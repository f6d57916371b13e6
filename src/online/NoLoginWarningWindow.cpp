/*
 * Starts play without a login. OK has the database manager make a player and then loads the menu,
 * while Back returns to the login choice.
 */
#include "online/NoLoginWarningWindow.h"

#include "online/DatabaseManager.h"
#include "online/LoginWindow.h"
#include "online/OnlineKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

void NoLoginWarningWindow::Reflect(TypeBuilder<NoLoginWarningWindow>& b) {
  ReflectWindow(b);
  b.Field("loginWindow", &NoLoginWarningWindow::loginWindow)
      .Operation("OnClickBackButton", &NoLoginWarningWindow::OnClickBackButton)
      .Operation("OnClickOKButton", &NoLoginWarningWindow::OnClickOKButton);
}

void NoLoginWarningWindow::OnClickBackButton() { GoTo(loginWindow.get()); }

void NoLoginWarningWindow::OnClickOKButton() {
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->isReady()) {
    Log::Error("NoLoginWarningWindow: the database is not available; no player is made and the menu is not entered");
    return;
  }
  db->CreatePlayerData();
  if (!db->playerData) return;  // refused and logged by the manager
  // Reached only with a record in playerData. Loading the scene before that check would open the
  // menu even after a refusal.
  world().LoadSceneAsync(MENU_SCENE_NAME);
}

}  // namespace bh
