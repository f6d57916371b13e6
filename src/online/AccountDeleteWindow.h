#pragma once
// Files or withdraws the request to delete the player's account. Its button (in the login
// menu) is shown only to e-mail accounts and to a device with a pending request.
#include <string>

#include "online/SimpleWindow.h"

namespace bh {

class TextLocalize;

class AccountDeleteWindow : public SimpleWindow {
 public:
  Ref<TextLocalize> deleteButtonText;
  Ref<TextLocalize> message;
  Ref<GameObject> deleteButtonObj;
  std::string deleteRequestID;

  void Start() override;
  /// Decides whether the delete button shows (called once the services are available).
  void DeleteButtonInit();
  void OpenWindow() override;
  void OnClickOK();

  static void Reflect(TypeBuilder<AccountDeleteWindow>& b);

 private:
  bool initialised_ = false;
};

}  // namespace bh
