// A button that starts before the text table has arrived would keep an empty label until
// someone relabels it; like TextLocalize, it fills itself in once the table answers.
#include "localization/NormalButton.h"

#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void NormalButton::Start() {
  if (!localizeButtonNameKey.empty()) {
    const std::string t = Localize(localizeButtonNameKey);
    Label(t);
    waitingForTable_ = t.empty();
  } else if (!buttonName.empty()) {
    Label(buttonName);
  }
}

void NormalButton::Update() {
  if (!waitingForTable_) return;
  const std::string t = Localize(localizeButtonNameKey);
  if (t.empty()) return;
  waitingForTable_ = false;
  Label(t);
}

void NormalButton::ReloadLocalizeData() {
  if (localizeButtonNameKey.empty()) return;
  const std::string t = Localize(localizeButtonNameKey);
  Label(t);
  waitingForTable_ = t.empty();
}

void NormalButton::SetButtonName(const std::string& newButtonName) {
  waitingForTable_ = false;
  Label(newButtonName);
}

void NormalButton::SetButtonName() { SetButtonName(buttonName); }

void NormalButton::Label(const std::string& text) {
  for (const Ref<Text>& t : buttonText)
    if (Text* w = t.get()) w->SetText(text);
}

}  // namespace bh
