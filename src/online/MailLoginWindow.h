#pragma once
// E-mail and password: creates an account or signs in, then shows the outcome in the
// message window. The service's answer arrives on a later frame.
#include <memory>
#include <string>

#include "online/SimpleWindow.h"

namespace bh {

class DataTransferWindow;
class ISignInService;
class InputField;
class LoginMessageWindow;
class NormalButton;
class SelectMailLoginWindow;
class TextLocalize;

class MailLoginWindow : public SimpleWindow {
 public:
  enum class MailLoginType { NEW = 0, EXIST = 1, REGISTER = 2 };

  Ref<SelectMailLoginWindow> selectMailLoginWindow;
  Ref<LoginMessageWindow> loginMessageWindow;
  Ref<DataTransferWindow> dataTransferWindow;
  Ref<InputField> emailText;
  Ref<InputField> passwordText;
  Ref<NormalButton> loginButton;
  Ref<TextLocalize> titleText;  ///< named after what the form does: log in, sign up or register
  /// The sign-in service, given by the database manager once the services are available.
  std::shared_ptr<ISignInService> auth;
  MailLoginType loginType = MailLoginType::NEW;

  /// Sets `loginType`, the login button's label ("LOGIN_BUTTON" for EXIST, and for NEW and
  /// REGISTER "NEW_REGISTER_MESSAGE" while the device has no player id) and the title.
  void SetLoginType(MailLoginType type);
  void OnClickLoginMailButton();
  void OnClickBackButton();
  void SetLoginButtonName(const std::string& name);
  /// Clears both inputs.
  void InitInputText();
  /// The text shown for a service error: in Japanese the table's text for the phrases the
  /// game knows, otherwise the service's own message.
  [[nodiscard]] std::string GetLoginErrorMessage(const std::string& errorMsg) const;

  static void Reflect(TypeBuilder<MailLoginWindow>& b);
};

}  // namespace bh

BH_ENUM_NAMES(bh::MailLoginWindow::MailLoginType, {bh::MailLoginWindow::MailLoginType::NEW, "NEW"},
              {bh::MailLoginWindow::MailLoginType::EXIST, "EXIST"},
              {bh::MailLoginWindow::MailLoginType::REGISTER, "REGISTER"});
