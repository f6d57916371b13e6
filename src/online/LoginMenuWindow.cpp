/*
 * Publishes the menu's window link and button handlers by name through reflection; one button goes
 * on to data transfer, the other just closes the menu.
 */
#include "online/LoginMenuWindow.h"

#include "online/DataTransferWindow.h"

namespace bh {

void LoginMenuWindow::Reflect(TypeBuilder<LoginMenuWindow>& b) {
  ReflectWindow(b);
  b.Field("dataTransferWindow", &LoginMenuWindow::dataTransferWindow)
      .Operation("OnClickDataTransferButton", &LoginMenuWindow::OnClickDataTransferButton)
      .Operation("OnClickBackButton", &LoginMenuWindow::OnClickBackButton);
}

void LoginMenuWindow::OnClickDataTransferButton() { GoTo(dataTransferWindow.get()); }

void LoginMenuWindow::OnClickBackButton() { CloseWindow(); }

}  // namespace bh
