#pragma once
// E-mail login: a new account or an existing one.
#include "online/SimpleWindow.h"

namespace bh {

class LoginWindow;
class MailLoginWindow;

class SelectMailLoginWindow : public SimpleWindow {
 public:
  Ref<LoginWindow> loginWindow;
  Ref<MailLoginWindow> mailLoginWindow;

  void OnClickNewMailLoginButton();
  void OnClickExistMailLoginButton();
  void OnClickBackButton();

  static void Reflect(TypeBuilder<SelectMailLoginWindow>& b);
};

}  // namespace bh
