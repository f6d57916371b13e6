#pragma once
// The stage's window keeper: fills the clear-conditions window when the stage starts (and
// opens it at once on a bonus stage), and brings the miss or pause window back when the lives
// window that a retry opened is closed.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class MissWindow;
class Text;

class AllWindowwManager : public Component {
 public:
  Ref<MissWindow> mw, pw;
  Ref<GameObject> clearConditionsWindow;  ///< carries the clear-conditions MissWindow
  Ref<Text> clearConditionsTitle, clearConditionsContent;

  void Start() override;
  void OpenWindowClearConditionsWindow();
  /// The lives window's close button: back to the window whose retry opened it.
  void reOpen();

  /// The mission list of a normal stage as the clear-conditions window shows it.
  [[nodiscard]] static std::string NormalStageConditions();

  static void Reflect(TypeBuilder<AllWindowwManager>& b);

 private:
  [[nodiscard]] MissWindow* ConditionsWindow() const;
  Sequence FillTexts();
};

}  // namespace bh
