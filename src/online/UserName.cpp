/*
 * Waits in a sequence for the player's record, then either opens the name window or writes the
 * stored name on the label.
 */
#include "online/UserName.h"

#include "online/DatabaseManager.h"
#include "online/UserNameWindow.h"
#include "platform/ui/Widgets.h"

namespace bh {

void UserName::Start() { StartSequence(ShowWhenRecord()); }

Sequence UserName::ShowWhenRecord() {
  // The manager and its record may both arrive after this component starts, so both are tested
  // again every 0.1 s. Past the loop they can be used without a check.
  while (!DatabaseManager::Instance || !DatabaseManager::Instance->playerData)
    co_await WaitSeconds(RECORD_POLL_SECONDS);
  const std::string& name = DatabaseManager::Instance->playerData->userName;
  if (name == PlayerData::USER_NAME_EMPTY) {
    if (UserNameWindow* w = userNameWindow.get()) w->OpenWindow();
  } else if (Text* t = userNameText.get()) {
    t->SetText(name);
  }
}

void UserName::OnClickName() {
  UserNameWindow* w = userNameWindow.get();
  if (!w) return;
  w->OpenWindow();
  if (const Text* t = userNameText.get(); t && !t->text.empty()) w->SetInputField(t->text);
}

void UserName::Reflect(TypeBuilder<UserName>& b) {
  b.Field("userNameWindow", &UserName::userNameWindow)
      .Field("userNameText", &UserName::userNameText)
      .Operation("OnClickName", &UserName::OnClickName);
}

}  // namespace bh
