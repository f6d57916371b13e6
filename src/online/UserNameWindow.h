#pragma once
// The window that names the player for the rankings: a name another player holds is refused
// with the duplication notice; invisible characters never count as a change.
#include <string>

#include "online/SimpleWindow.h"

namespace bh {

class InputField;
class Text;

class UserNameWindow : public SimpleWindow {
 public:
  Ref<Text> inputFieldUserNameText;  ///< the input's shown text
  Ref<Text> userNameText;            ///< the name label on the menu
  Ref<InputField> inputField;
  Ref<SimpleWindow> userNameDuplicationWindow;

  void SetInputField(const std::string& userName);
  void OnClickOK();

  static void Reflect(TypeBuilder<UserNameWindow>& b);
};

}  // namespace bh
