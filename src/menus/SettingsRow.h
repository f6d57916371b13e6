#pragma once
// One row of the settings window: a device setting by name (a volume slider, or a switch the
// row's button flips) or the language switch ("language"), with its label and value texts.
// A new setting is a line in the device settings' table and a row in the window's template.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Button;
class Slider;
class Text;

class SettingsRow : public Component {
 public:
  static constexpr const char* LANGUAGE = "language";

  std::string setting;       ///< a device setting's name, or "language"
  std::string label;         ///< text key of the row's name
  std::string onKey = "SETTINGS_ON";    ///< text key of a switch that is on
  std::string offKey = "SETTINGS_OFF";  ///< text key of a switch that is off
  Ref<Text> labelText;
  Ref<Text> valueText;
  Ref<Slider> slider;  ///< volumes
  Ref<Button> button;  ///< switches and the language

  void Start() override;
  /// Shows the stored value and the labels in the language in use.
  void Refresh();
  /// Flips the switch, or switches the language (the button's click).
  void OnClickRow();

  static void Reflect(TypeBuilder<SettingsRow>& b);

 private:
  bool bound_ = false;
};

}  // namespace bh
