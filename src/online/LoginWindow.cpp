/*
 * Offers the first choice between e-mail login and play without login. Each button handler hands
 * over to one of the two windows set in the fields, and no account or player is touched here.
 */
#include "online/LoginWindow.h"

#include "online/NoLoginWarningWindow.h"
#include "online/SelectMailLoginWindow.h"

namespace bh {

void LoginWindow::Reflect(TypeBuilder<LoginWindow>& b) {
  ReflectWindow(b);
  b.Field("selectMailLoginWindow", &LoginWindow::selectMailLoginWindow)
      .Field("noLoginWarningWindow", &LoginWindow::noLoginWarningWindow)
      .Operation("OnClickUseMailLoginButton", &LoginWindow::OnClickUseMailLoginButton)
      .Operation("OnClickNoLoginButton", &LoginWindow::OnClickNoLoginButton);
}

void LoginWindow::OnClickUseMailLoginButton() { GoTo(selectMailLoginWindow.get()); }

void LoginWindow::OnClickNoLoginButton() { GoTo(noLoginWarningWindow.get()); }

}  // namespace bh
