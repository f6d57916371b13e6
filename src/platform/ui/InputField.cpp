/*
 * Keeps an edited string within its character limit and mirrors it in a label. Typing and deleting
 * each build a whole new string for SetText, which cuts it, refreshes the label and only then
 * tells the listeners. Both need focus, and taking focus first ends editing in the other fields.
 */
#include "platform/ui/InputField.h"

#include "platform/core/World.h"

namespace bh {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
std::size_t CountChars(const std::string& s) {
  std::size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}
}  // namespace

std::string InputField::Limited(const std::string& t) const {
  if (characterLimit <= 0) return t;
  std::size_t n = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Continuation bytes are not counted, so the cut falls before a lead byte: with limit 2, "aéb"
    // (4 bytes) is cut at byte 3.
    if (IsContinuation(t[i])) continue;
    if (n == static_cast<std::size_t>(characterLimit)) return t.substr(0, i);
    ++n;
  }
  return t;
}

std::string InputField::shownText() const {
  if (contentType == InputContentType::Password) return std::string(CountChars(text), '*');
  return text;
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) label->SetText(shownText());
  if (Graphic* ph = placeholder.get()) ph->SetEnabled(text.empty());
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text = Limited(t);
  UpdateLabel();
}

void InputField::SetText(const std::string& t) {
  std::string next = Limited(t);
  bool changed = next != text;
  text = std::move(next);
  UpdateLabel();
  if (changed) InvokeAll(onValueChanged, text);
}

void InputField::ActivateInputField() {
  if (!interactable || focused_) return;
  // One field is edited at a time: the keyboard's text goes to the last one tapped.
  for (InputField* other : world().FindObjectsOfType<InputField>())
    if (other != this) other->DeactivateInputField();
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  // A copy, since a callback may add another through AddOnEndEdit. Focus is already off, so a
  // nested call returns at once.
  auto fns = endEdit_;
  for (auto& fn : fns) fn(text);
  InvokeAll(onEndEdit, text);
}

void InputField::AppendText(const std::string& typed) {
  if (focused_ && interactable) SetText(text + typed);
}

void InputField::Backspace() {
  if (!focused_ || !interactable || text.empty()) return;
  std::size_t i = text.size() - 1;
  while (i > 0 && IsContinuation(text[i])) --i;
  SetText(text.substr(0, i));
}

}  // namespace bh
