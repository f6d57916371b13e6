#pragma once
// The UI widgets the game uses. Each sits on an object with a RectTransform.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIBinding.h"

namespace bh {

/// Something drawn in the UI; `raycastTarget` makes it catch touches.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  template <class B>
  static void ReflectGraphic(B& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }
};

class Image : public Graphic {
 public:
  AssetRef sprite;
  float fillAmount = 1.0f;

  static void Reflect(TypeBuilder<Image>& b) {
    ReflectGraphic(b);
    b.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
  }
};

/// A text label: rich-text colour and size tags, visible-character count, pages.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;
  bool richText = true;
  int visibleCharacters = -1;  ///< -1 shows all
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 0.0f;    ///< extra space between lines, in hundredths of fontSize
  bool wrap = true;
  int pageToDisplay = 1;       ///< 1-based page shown
  void SetText(std::string t) { text = std::move(t); }

  /// The layout in this label's rectangle (canvas units); recomputed when an input changed.
  [[nodiscard]] const TextLayout& layout() const;
  /// Shown characters (tags removed), line breaks included.
  [[nodiscard]] int characterCount() const { return layout().characterCount(); }
  [[nodiscard]] int pageCount() const { return static_cast<int>(layout().pages.size()); }
  [[nodiscard]] const std::vector<TextPage>& pages() const { return layout().pages; }
  [[nodiscard]] float preferredWidth() const { return layout().preferredSize.x; }
  [[nodiscard]] float preferredHeight() const { return layout().preferredSize.y; }
  [[nodiscard]] TextStyle style() const;

  /// Adds "characterCount" and "pageCount".
  void DumpExtra(nlohmann::json& out) const override;

  static void Reflect(TypeBuilder<Text>& b) {
    ReflectGraphic(b);
    b.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("richText", &Text::richText)
        .Field("visibleCharacters", &Text::visibleCharacters)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("pageToDisplay", &Text::pageToDisplay)
        .Operation("SetText", &Text::SetText);
  }

 private:
  struct CacheKey {
    std::string text;
    int fontSize;
    bool richText, wrap;
    TextAnchor alignment;
    float lineSpacing;
    Vec2 box;
    Color color;
  };
  mutable CacheKey key_{};
  mutable TextLayout layout_;
  mutable bool cached_ = false;
};

class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  /// Scene-bound operations called on click, after the code listeners.
  std::vector<UIBinding> onClick;
  /// Called on click while interactable.
  void AddOnClick(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick_.clear(); }
  void Click();
  void OnPointerClick(const PointerEventData&) override { Click(); }

  static void Reflect(TypeBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Operation("Click", &Button::Click);
  }

 private:
  std::vector<std::function<void()>> onClick_;
};

/// A bar from minValue to maxValue; a press or drag sets the value from the pointer's x.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  /// Scene-bound operations called with the new value when it changes.
  std::vector<UIBinding> onValueChanged;
  /// Clamps (and rounds, for whole numbers); notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  [[nodiscard]] float normalizedValue() const;
  void AddOnValueChanged(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void OnPointerDown(const PointerEventData& e) override { FollowPointer(e); }
  void OnDrag(const PointerEventData& e) override { FollowPointer(e); }

  static void Reflect(TypeBuilder<Slider>& b) {
    b.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
  }

 private:
  float Constrain(float v) const;
  void FollowPointer(const PointerEventData& e);
  std::vector<std::function<void(float)>> listeners_;
};

enum class EventTriggerType { PointerDown, Drag, PointerUp, PointerClick };

}  // namespace bh

BH_ENUM_NAMES(bh::EventTriggerType, {bh::EventTriggerType::PointerDown, "PointerDown"},
              {bh::EventTriggerType::Drag, "Drag"}, {bh::EventTriggerType::PointerUp, "PointerUp"},
              {bh::EventTriggerType::PointerClick, "PointerClick"});

namespace bh {

/// Calls listeners for pointer events on its object (what scenes bind the knob with).
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IDragHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  /// One scene-set entry: the event and the operations it calls.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    std::vector<UIBinding> callback;
    static void Reflect(StructBuilder<Entry>& b) { b.Field("eventID", &Entry::eventID).Field("callback", &Entry::callback); }
  };
  std::vector<Entry> triggers;

  using Listener = std::function<void(const PointerEventData&)>;
  void AddListener(EventTriggerType type, Listener fn);
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

  static void Reflect(TypeBuilder<EventTrigger>& b) { b.Field("triggers", &EventTrigger::triggers); }

 private:
  void Fire(EventTriggerType type, const PointerEventData& e);
  std::vector<std::pair<EventTriggerType, Listener>> listeners_;
};

}  // namespace bh
