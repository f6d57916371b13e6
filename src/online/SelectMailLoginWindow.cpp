/*
 * Passes the player's choice of e-mail login on to the next window. The login type is set before
 * that window opens, so it is already in place when the window's opening code runs.
 */
#include "online/SelectMailLoginWindow.h"

#include "online/LoginWindow.h"
#include "online/MailLoginWindow.h"

namespace bh {

void SelectMailLoginWindow::Reflect(TypeBuilder<SelectMailLoginWindow>& b) {
  ReflectWindow(b);
  b.Field("loginWindow", &SelectMailLoginWindow::loginWindow)
      .Field("mailLoginWindow", &SelectMailLoginWindow::mailLoginWindow)
      .Operation("OnClickNewMailLoginButton", &SelectMailLoginWindow::OnClickNewMailLoginButton)
      .Operation("OnClickExistMailLoginButton", &SelectMailLoginWindow::OnClickExistMailLoginButton)
      .Operation("OnClickBackButton", &SelectMailLoginWindow::OnClickBackButton);
}

void SelectMailLoginWindow::OnClickNewMailLoginButton() {
  if (MailLoginWindow* m = mailLoginWindow.get()) m->SetLoginType(MailLoginWindow::MailLoginType::NEW);
  // Without a mail window this passes null: the current window still closes and nothing opens.
  GoTo(mailLoginWindow.get());
}

void SelectMailLoginWindow::OnClickExistMailLoginButton() {
  if (MailLoginWindow* m = mailLoginWindow.get()) m->SetLoginType(MailLoginWindow::MailLoginType::EXIST);
  GoTo(mailLoginWindow.get());
}

// Leaves the login type as it was last set.
void SelectMailLoginWindow::OnClickBackButton() { GoTo(loginWindow.get()); }

}  // namespace bh
