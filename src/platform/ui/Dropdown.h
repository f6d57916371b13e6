#pragma once
// A choice among texts. A click opens the option list: one row per option, stacked below
// the dropdown and as tall as it; a click on a row chooses it, a press elsewhere closes it.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh {

class Dropdown : public Component, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    AssetRef image;
    static void Reflect(StructBuilder<OptionData>& b) { b.Field("text", &OptionData::text).Field("image", &OptionData::image); }
  };
  std::vector<OptionData> options;
  int value = 0;
  bool interactable = true;
  Ref<Text> captionText;  ///< shows the chosen option's text
  /// Scene-bound operations called with the new index when it changes.
  std::vector<UIBinding> onValueChanged;

  /// Clamps to the options; notifies when the value changed; refreshes the caption.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void RefreshShownValue();
  void AddOnValueChanged(std::function<void(int)> fn) { listeners_.push_back(std::move(fn)); }

  [[nodiscard]] bool expanded() const noexcept { return expanded_; }
  void Show();
  void Hide() { expanded_ = false; }
  /// Option row `i` in screen pixels (meaningful while expanded).
  [[nodiscard]] Rect OptionScreenRect(int i) const;

  void Start() override { RefreshShownValue(); }
  void OnDisable() override { expanded_ = false; }
  void OnPointerClick(const PointerEventData&) override;

  static void Reflect(TypeBuilder<Dropdown>& b) {
    b.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("interactable", &Dropdown::interactable)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Operation("SetValue", &Dropdown::SetValue)
        .Operation("Show", &Dropdown::Show)
        .Operation("Hide", &Dropdown::Hide);
  }

 private:
  int Constrain(int v) const;
  std::vector<std::function<void(int)>> listeners_;
  bool expanded_ = false;
};

}  // namespace bh
