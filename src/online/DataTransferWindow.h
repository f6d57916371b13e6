#pragma once
// Attaches an e-mail account to the current player, keeping its progress.
#include "online/SimpleWindow.h"

namespace bh {

class LoginMenuWindow;
class MailLoginWindow;

class DataTransferWindow : public SimpleWindow {
 public:
  Ref<LoginMenuWindow> loginMenuWindow;
  Ref<MailLoginWindow> mailLoginWindow;

  void OnClickRegisterMailButton();
  void OnClickBackButton();

  static void Reflect(TypeBuilder<DataTransferWindow>& b);
};

}  // namespace bh
