#pragma once
// The outcome of an e-mail login or registration; OK leads on (the menu, or back).
#include <string>

#include "online/SimpleWindow.h"
#include "platform/core/Sequence.h"

namespace bh {

class DataTransferWindow;
class SelectMailLoginWindow;
class Text;

class LoginMessageWindow : public SimpleWindow {
 public:
  enum class MessageType { LOGIN = 0, MAIL_REGISTER = 1 };
  /// Game seconds OK waits for a signed-in player's record before giving up on the menu.
  static constexpr float RECORD_WAIT_SECONDS = 5.0f;

  Ref<SelectMailLoginWindow> selectMailLoginWindow;
  Ref<DataTransferWindow> dataTransferWindow;
  Ref<Text> titleMessageText;
  Ref<Text> messageText;
  MessageType messageType = MessageType::LOGIN;
  bool isLoginSucceed = false;
  bool isRegisterSucceed = false;

  /// Opens, with the title of the last attempt's outcome.
  void OpenWindow() override;
  void OnClickOKButton();
  /// Clears the message text.
  void InitMessage();
  /// The write-only `message`: sets the message text.
  void SetMessage(const std::string& text);

  static void Reflect(TypeBuilder<LoginMessageWindow>& b);

 private:
  Sequence EnterMenu();
  bool entering_ = false;
};

}  // namespace bh

BH_ENUM_NAMES(bh::LoginMessageWindow::MessageType, {bh::LoginMessageWindow::MessageType::LOGIN, "LOGIN"},
              {bh::LoginMessageWindow::MessageType::MAIL_REGISTER, "MAIL_REGISTER"});
