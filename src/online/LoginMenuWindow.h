#pragma once
// The title's account menu: data transfer (and the account-deletion button).
#include "online/SimpleWindow.h"

namespace bh {

class DataTransferWindow;

class LoginMenuWindow : public SimpleWindow {
 public:
  Ref<DataTransferWindow> dataTransferWindow;

  void OnClickDataTransferButton();
  void OnClickBackButton();

  static void Reflect(TypeBuilder<LoginMenuWindow>& b);
};

}  // namespace bh
