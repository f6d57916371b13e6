#pragma once
// One window class for the stage windows that hold the stage still: the pause window here
// (the miss, rank-show and clear-conditions windows use the same class). Shown while its
// animator's "Open" is set; `panel` is the part drawn and touched only while it is open.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;
class Text;

class MissWindow : public Component {
 public:
  Ref<PlayerCondition> pc;
  Ref<Text> livesText, gemText;
  Ref<GameObject> panel;  ///< shown while open (the engine's UI has no group fade)

  void Awake() override;
  /// Opens the window and holds the stage, unless the stage is already cleared.
  void OpenWindow();
  /// Closes the window and lets the stage run again.
  void CloseWindow();

  static void Reflect(TypeBuilder<MissWindow>& b);

 private:
  void Show(bool open);
  void WriteRecordTexts();
};

}  // namespace bh
