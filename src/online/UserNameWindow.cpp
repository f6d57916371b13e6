/*
 * Takes the typed name through cleaning, a comparison with the stored name and a lookup for
 * duplicates, and stores it only once the lookup answers that it is free. The window stays open
 * until then, so a refused name can be corrected and sent again.
 */
#include "online/UserNameWindow.h"

#include "online/DatabaseManager.h"
#include "platform/core/Log.h"
#include "platform/core/UnicodeText.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Widgets.h"

namespace bh {

void UserNameWindow::SetInputField(const std::string& userName) {
  if (InputField* f = inputField.get()) f->SetText(userName);
}

void UserNameWindow::OnClickOK() {
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->playerData) {
    Log::Warning("UserNameWindow: no player record to name");
    return;
  }
  const Text* shown = inputFieldUserNameText.get();
  const InputField* field = inputField.get();
  // The shown text wins over the field's own; with neither set the name is empty.
  const std::string typed = shown ? shown->text : field ? field->text : std::string();
  const std::string name = RemoveOtherCharacters(typed);
  // Compared after cleaning, so an unchanged name closes the window without a lookup or a save.
  if (name == db->playerData->userName) {
    CloseWindow();
    return;
  }
  // The answer may come when the window or the record is gone, so the callback holds a Ref and
  // fetches both again instead of keeping pointers.
  Ref<UserNameWindow> self(this);
  db->CheckDuplicationUserName(name, [self, name](bool taken) {
    UserNameWindow* w = self.get();
    if (!w) return;
    DatabaseManager* m = DatabaseManager::Instance;
    if (!m || !m->playerData) return;
    if (taken) {
      if (SimpleWindow* notice = w->userNameDuplicationWindow.get()) notice->OpenWindow();
      return;
    }
    if (Text* label = w->userNameText.get()) label->SetText(name);
    m->playerData->userName = name;
    m->playerData->SaveUserName();
    w->CloseWindow();
  });
}

void UserNameWindow::Reflect(TypeBuilder<UserNameWindow>& b) {
  ReflectWindow(b);
  b.Field("inputFieldUserNameText", &UserNameWindow::inputFieldUserNameText)
      .Field("userNameText", &UserNameWindow::userNameText)
      .Field("inputField", &UserNameWindow::inputField)
      .Field("userNameDuplicationWindow", &UserNameWindow::userNameDuplicationWindow)
      .Operation("SetInputField", &UserNameWindow::SetInputField)
      .Operation("OnClickOK", &UserNameWindow::OnClickOK);
}

}  // namespace bh
