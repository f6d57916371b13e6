/*
 * Shows how a sign-in or mail registration ended and decides where the OK button leads. The
 * message type and its success flag must be set before OpenWindow, which picks the title from
 * them, and they are read again on OK. Registration returns to data transfer, a failed sign-in to
 * the mail selection, and a successful one waits for the player record before loading the menu
 * scene.
 */
#include "online/LoginMessageWindow.h"

#include "online/DataTransferWindow.h"
#include "online/DatabaseManager.h"
#include "online/OnlineKeys.h"
#include "online/SelectMailLoginWindow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void LoginMessageWindow::Reflect(TypeBuilder<LoginMessageWindow>& b) {
  ReflectWindow(b);
  b.Field("selectMailLoginWindow", &LoginMessageWindow::selectMailLoginWindow)
      .Field("dataTransferWindow", &LoginMessageWindow::dataTransferWindow)
      .Field("titleMessageText", &LoginMessageWindow::titleMessageText)
      .Field("messageText", &LoginMessageWindow::messageText)
      .Field("messageType", &LoginMessageWindow::messageType)
      .Field("isLoginSucceed", &LoginMessageWindow::isLoginSucceed)
      .Field("isRegisterSucceed", &LoginMessageWindow::isRegisterSucceed)
      .Operation("OnClickOKButton", &LoginMessageWindow::OnClickOKButton);
}

void LoginMessageWindow::OpenWindow() {
  SimpleWindow::OpenWindow();
  // Only the flag that belongs to the current message type counts; the other may hold an old
  // result.
  const char* key = messageType == MessageType::LOGIN
                        ? (isLoginSucceed ? "LOGIN_SUCCESS_MESSAGE" : "LOGIN_FAILED_MESSAGE")
                        : (isRegisterSucceed ? "MAIL_REGISTER_SUCCESS_MESSAGE" : "MAIL_REGISTER_FAILED_MESSAGE");
  if (Text* t = titleMessageText.get()) t->SetText(Localize(key));
}

void LoginMessageWindow::InitMessage() { SetMessage(""); }

void LoginMessageWindow::SetMessage(const std::string& text) {
  if (Text* t = messageText.get()) t->SetText(text);
}

void LoginMessageWindow::OnClickOKButton() {
  if (messageType == MessageType::MAIL_REGISTER) {
    GoTo(dataTransferWindow.get());
    return;
  }
  if (!isLoginSucceed) {
    GoTo(selectMailLoginWindow.get());
    return;
  }
  // A second press during the wait would start another sequence and could load the menu twice.
  if (entering_) return;
  entering_ = true;
  StartSequence(EnterMenu());
}

// A signed-in player's record is read on a later frame: the menu reads it when it starts,
// so it is entered once the record is there.
Sequence LoginMessageWindow::EnterMenu() {
  const double until = world().time().time + RECORD_WAIT_SECONDS;
  // The deadline ends the wait even if no record ever comes, so the player is not stuck here.
  co_await WaitUntil([this, until] {
    const DatabaseManager* db = DatabaseManager::Instance;
    return (db && db->playerData) || world().time().time >= until;
  });
  // Cleared on both outcomes, so OK works again after a timeout.
  entering_ = false;
  const DatabaseManager* db = DatabaseManager::Instance;
  // The wait can end by record or by deadline, so the record itself decides; one that arrives just
  // as time runs out still counts.
  if (!db || !db->playerData) {
    Log::Error("LoginMessageWindow: the signed-in player's record did not arrive; the menu is not entered");
    GoTo(selectMailLoginWindow.get());
    co_return;
  }
  world().LoadSceneAsync(MENU_SCENE_NAME);
}

}  // namespace bh
