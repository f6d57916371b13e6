#pragma once
// The player's name on the menu: it opens the name window, at once when no name is chosen.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Text;
class UserNameWindow;

class UserName : public Component {
 public:
  static constexpr float RECORD_POLL_SECONDS = 0.1f;

  Ref<UserNameWindow> userNameWindow;
  Ref<Text> userNameText;

  void Start() override;
  void OnClickName();

  static void Reflect(TypeBuilder<UserName>& b);

 private:
  Sequence ShowWhenRecord();
};

}  // namespace bh
