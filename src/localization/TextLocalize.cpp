/*
 * Start caches the widget, and an empty `text` doubles as the flag that keeps Update looking the
 * key up each frame until the table answers.
 */
#include "localization/TextLocalize.h"

#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void TextLocalize::Start() {
  widget_ = GetComponent<Text>();
  if (!widget_) return;
  text = Localize(textDataKey);
  Show();
}

void TextLocalize::Update() {
  if (!widget_ || !text.empty()) return;
  text = Localize(textDataKey);
  Show();
}

void TextLocalize::ReloadLocalizeText() {
  text = Localize(textDataKey);
  Show();
}

void TextLocalize::ReloadLocalizeText(const std::string& localizeKey) {
  textDataKey = localizeKey;
  ReloadLocalizeText();
}

// A lookup that finds nothing leaves the widget's earlier text on screen.
void TextLocalize::Show() {
  if (widget_ && !text.empty()) widget_->SetText(text);
}

}  // namespace bh
