#pragma once
// A text input. A click focuses it; typed text (from a backend's keyboard) goes in while
// focused; the label `textComponent` shows the shown text (masked for passwords).
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Widgets.h"

namespace bh {

enum class InputContentType { Standard, Password };

}  // namespace bh

BH_ENUM_NAMES(bh::InputContentType, {bh::InputContentType::Standard, "Standard"},
              {bh::InputContentType::Password, "Password"});

namespace bh {

class InputField : public Component, public IPointerClickHandler {
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  ///< shown while the text is empty
  int characterLimit = 0;    ///< characters (not bytes); 0 = none
  InputContentType contentType = InputContentType::Standard;
  bool interactable = true;
  std::vector<UIBinding> onValueChanged;  ///< called with the new text
  std::vector<UIBinding> onEndEdit;       ///< called with the text when editing ends

  /// Sets the text (cut to the limit) and the label; notifies when it changed.
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  /// The text as the label shows it.
  [[nodiscard]] std::string shownText() const;

  [[nodiscard]] bool isFocused() const noexcept { return focused_; }
  void ActivateInputField();
  /// Ends editing: unfocuses and calls onEndEdit.
  void DeactivateInputField();
  /// Typed text, applied while focused.
  void AppendText(const std::string& typed);
  /// Removes the last character while focused.
  void Backspace();
  void AddOnEndEdit(std::function<void(const std::string&)> fn) { endEdit_.push_back(std::move(fn)); }

  void Start() override { UpdateLabel(); }
  void OnDisable() override { focused_ = false; }
  void OnPointerClick(const PointerEventData&) override { ActivateInputField(); }

  static void Reflect(TypeBuilder<InputField>& b) {
    b.Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("ActivateInputField", &InputField::ActivateInputField)
        .Operation("DeactivateInputField", &InputField::DeactivateInputField);
  }

 private:
  void UpdateLabel();
  std::string Limited(const std::string& t) const;
  std::vector<std::function<void(const std::string&)>> endEdit_;
  bool focused_ = false;
};

}  // namespace bh
