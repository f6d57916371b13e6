#pragma once
// Fills the text widget on its object from a text key; a widget that starts before the table
// has arrived fills itself in once it comes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Text;

class TextLocalize : public Component {
 public:
  std::string textDataKey;  ///< scene-set, or by ReloadLocalizeText(key)
  std::string text;         ///< the last looked-up text; "" means not found yet

  void Start() override;
  void Update() override;
  /// Looks the key up again and shows the text when there is one (once started).
  void ReloadLocalizeText();
  /// Sets the key, then reloads.
  void ReloadLocalizeText(const std::string& localizeKey);

  static void Reflect(TypeBuilder<TextLocalize>& b) {
    b.Field("textDataKey", &TextLocalize::textDataKey)
        .Field("text", &TextLocalize::text)
        .Operation("ReloadLocalizeText", static_cast<void (TextLocalize::*)()>(&TextLocalize::ReloadLocalizeText))
        .Operation("ReloadLocalizeTextKey",
                   static_cast<void (TextLocalize::*)(const std::string&)>(&TextLocalize::ReloadLocalizeText));
  }

 private:
  void Show();
  Text* widget_ = nullptr;
};

}  // namespace bh
