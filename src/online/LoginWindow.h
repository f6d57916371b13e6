#pragma once
// The first-start choice: e-mail login or play without login.
#include "online/SimpleWindow.h"

namespace bh {

class NoLoginWarningWindow;
class SelectMailLoginWindow;

class LoginWindow : public SimpleWindow {
 public:
  Ref<SelectMailLoginWindow> selectMailLoginWindow;
  Ref<NoLoginWarningWindow> noLoginWarningWindow;

  void OnClickUseMailLoginButton();
  void OnClickNoLoginButton();

  static void Reflect(TypeBuilder<LoginWindow>& b);
};

}  // namespace bh
