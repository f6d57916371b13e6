/*
 * Keeps the chosen index within the options, mirrors its text in the caption and tracks whether
 * the list is open. The rows are plain rectangles computed from the dropdown's own.
 */
#include "platform/ui/Dropdown.h"

namespace bh {

int Dropdown::Constrain(int v) const {
  if (options.empty()) return 0;
  return Mathf::Clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value = Constrain(v);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int next = Constrain(v);
  if (next == value) {
    RefreshShownValue();
    return;
  }
  value = next;
  RefreshShownValue();
  // Iterates a copy, since a listener may add another and reallocate the vector. `value` is read
  // anew for each call, so after a nested SetValue the later listeners get the newer index.
  auto fns = listeners_;
  for (auto& fn : fns) fn(value);
  InvokeAll(onValueChanged, value);
}

void Dropdown::ClearOptions() {
  options.clear();
  value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get())
    caption->SetText(options.empty() ? std::string() : options[static_cast<std::size_t>(Constrain(value))].text);
}

void Dropdown::Show() {
  if (interactable && !options.empty()) expanded_ = true;
}

Rect Dropdown::OptionScreenRect(int i) const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return {};
  Rect r = rt->ScreenRect();
  // Rows go down in y: with y 300 and height 40, row 0 starts at 260 and row 1 at 220.
  return {r.x, r.y - r.height * static_cast<float>(i + 1), r.width, r.height};
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (expanded_) Hide();
  else Show();
}

}  // namespace bh
