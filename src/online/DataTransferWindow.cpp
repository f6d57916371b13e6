/*
 * Connects the two buttons of the data transfer window to the windows they lead to: mail
 * registration, or back to the login menu.
 */
#include "online/DataTransferWindow.h"

#include "online/LoginMenuWindow.h"
#include "online/MailLoginWindow.h"

namespace bh {

void DataTransferWindow::Reflect(TypeBuilder<DataTransferWindow>& b) {
  ReflectWindow(b);
  b.Field("loginMenuWindow", &DataTransferWindow::loginMenuWindow)
      .Field("mailLoginWindow", &DataTransferWindow::mailLoginWindow)
      .Operation("OnClickRegisterMailButton", &DataTransferWindow::OnClickRegisterMailButton)
      .Operation("OnClickBackButton", &DataTransferWindow::OnClickBackButton);
}

void DataTransferWindow::OnClickRegisterMailButton() {
  // The login type is set before GoTo, so the mail window is already in REGISTER mode when it
  // takes over.
  if (MailLoginWindow* m = mailLoginWindow.get()) m->SetLoginType(MailLoginWindow::MailLoginType::REGISTER);
  GoTo(mailLoginWindow.get());
}

void DataTransferWindow::OnClickBackButton() { GoTo(loginMenuWindow.get()); }

}  // namespace bh
