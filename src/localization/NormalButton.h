#pragma once
// Labels a button: with the text of a key, or with a fixed name. Every label widget in
// `buttonText` gets the same text.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Widgets.h"

namespace bh {

class NormalButton : public Component {
 public:
  std::string buttonName;              ///< a fixed label
  std::string localizeButtonNameKey;   ///< a key; wins over buttonName when not empty
  std::vector<Ref<Text>> buttonText;   ///< the button's label widgets

  void Start() override;
  void Update() override;
  /// Relabels with the key's text (when there is a key).
  void ReloadLocalizeData();
  /// Every label gets `newButtonName`.
  void SetButtonName(const std::string& newButtonName);
  /// Every label gets `buttonName` again.
  void SetButtonName();

  static void Reflect(TypeBuilder<NormalButton>& b) {
    b.Field("buttonName", &NormalButton::buttonName)
        .Field("localizeButtonNameKey", &NormalButton::localizeButtonNameKey)
        .Field("buttonText", &NormalButton::buttonText)
        .Operation("ReloadLocalizeData", &NormalButton::ReloadLocalizeData)
        .Operation("SetButtonName", static_cast<void (NormalButton::*)(const std::string&)>(&NormalButton::SetButtonName))
        .Operation("RestoreButtonName", static_cast<void (NormalButton::*)()>(&NormalButton::SetButtonName));
  }

 private:
  void Label(const std::string& text);
  /// Started with a key before the table had arrived: relabel once it has.
  bool waitingForTable_ = false;
};

}  // namespace bh
