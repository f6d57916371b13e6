#pragma once
// Warns that a player without login cannot move to another device; OK makes that player.
#include "online/SimpleWindow.h"

namespace bh {

class LoginWindow;

class NoLoginWarningWindow : public SimpleWindow {
 public:
  Ref<LoginWindow> loginWindow;

  void OnClickBackButton();
  /// A new player under a fresh id, then the menu. Nothing happens (logged) while the
  /// database is not available: the menu without a record would save nothing.
  void OnClickOKButton();

  static void Reflect(TypeBuilder<NoLoginWarningWindow>& b);
};

}  // namespace bh
