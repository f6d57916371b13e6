/*
 * Lets one button and one window serve two opposite actions, chosen by whether deleteRequestID is
 * empty: empty means a request can be filed, anything else means one is pending and can be
 * withdrawn. DeleteButtonInit loads the id from the preferences and decides whether the button
 * shows, and DatabaseManager calls it once the database is available. OpenWindow then picks the
 * message, and OnClickOK files or withdraws through DatabaseManager and flips the state.
 */
#include "online/AccountDeleteWindow.h"

#include "localization/TextLocalize.h"
#include "online/DatabaseManager.h"
#include "online/OnlineKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/JsonDatabase.h"
#include "platform/services/KeyValueStore.h"

namespace bh {

void AccountDeleteWindow::Reflect(TypeBuilder<AccountDeleteWindow>& b) {
  ReflectWindow(b);
  b.Field("deleteButtonText", &AccountDeleteWindow::deleteButtonText)
      .Field("message", &AccountDeleteWindow::message)
      .Field("deleteButtonObj", &AccountDeleteWindow::deleteButtonObj)
      .Field("deleteRequestID", &AccountDeleteWindow::deleteRequestID)
      .Operation("DeleteButtonInit", &AccountDeleteWindow::DeleteButtonInit)
      .Operation("OnClickOK", &AccountDeleteWindow::OnClickOK);
}

void AccountDeleteWindow::Start() {
  // An answer that came before this window started has decided already.
  if (GameObject* g = deleteButtonObj.get(); g && !initialised_) g->SetActive(false);
}

// Hides the button first, so each early return leaves it hidden. A pending request shows it at
// once with the cancel label. Otherwise it appears only if the player's loginMailAddress is read
// from the database as true.
void AccountDeleteWindow::DeleteButtonInit() {
  initialised_ = true;
  GameObject* button = deleteButtonObj.get();
  if (button) button->SetActive(false);
  const std::string playerId = Prefs().GetString(PLAYER_ID_SAVE_NAME, "");
  deleteRequestID = Prefs().GetString(ACCOUNT_DELETE_REQUEST_ID_NAME, "");
  if (playerId.empty()) return;
  if (!deleteRequestID.empty()) {
    if (button) button->SetActive(true);
    if (TextLocalize* t = deleteButtonText.get()) t->ReloadLocalizeText("ACCOUNT_DELETE_CANCEL_BUTTON");
    return;
  }
  // The id becomes part of a database path, so it has to be a valid key before the lookup.
  if (!IsValidDbKey(playerId)) return;
  auto* db = world().services().Get<IJsonDatabase>();
  const DatabaseManager* m = DatabaseManager::Instance;
  if (!db || !m) return;
  // The answer may come after the button is destroyed, so the callback holds a Ref and tests it.
  Ref<GameObject> shown(button);
  db->Get(m->GetPlayerDataReference(playerId, "loginMailAddress"), [shown](const DataSnapshot& snap) {
    if (GameObject* g = shown.get(); g && snap.exists && snap.value.is_boolean() && snap.value.get<bool>())
      g->SetActive(true);
  });
}

void AccountDeleteWindow::OpenWindow() {
  SimpleWindow::OpenWindow();
  if (TextLocalize* t = message.get())
    t->ReloadLocalizeText(deleteRequestID.empty() ? "ACCOUNT_DELETE_MESSAGE" : "ACCOUNT_DELETE_CANCEL_MESSAGE");
}

void AccountDeleteWindow::OnClickOK() {
  DatabaseManager* m = DatabaseManager::Instance;
  if (!m) {
    Log::Error("AccountDeleteWindow: no database manager");
    CloseWindow();
    return;
  }
  if (deleteRequestID.empty()) {
    deleteRequestID = m->SendDeleteAccountData();
    // An empty id means that no request was made: the label stays as it was and the next click
    // tries to file again.
    if (!deleteRequestID.empty())
      if (TextLocalize* t = deleteButtonText.get()) t->ReloadLocalizeText("ACCOUNT_DELETE_CANCEL_BUTTON");
  } else {
    m->SendCancelDeleteAccountData(deleteRequestID);
    if (TextLocalize* t = deleteButtonText.get()) t->ReloadLocalizeText("ACCOUNT_DELETE_BUTTON");
    // SendDeleteAccountData stored this id. If it stayed, the next DeleteButtonInit would offer to
    // cancel a request already withdrawn.
    Prefs().DeleteKey(ACCOUNT_DELETE_REQUEST_ID_NAME);
    Prefs().Save();
    deleteRequestID.clear();
  }
  CloseWindow();
}

}  // namespace bh
