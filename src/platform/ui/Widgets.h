#pragma once
// The UI widgets the game uses. Each sits on an object with a RectTransform.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEvents.h"

namespace bh {

/// Something drawn in the UI; `raycastTarget` makes it catch touches.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  AssetRef sprite;
  float fillAmount = 1.0f;
};

/// A text label: rich-text colour and size tags, visible-character count, pages.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;
  bool richText = true;
  int visibleCharacters = -1;  ///< -1 shows all
  void SetText(std::string t) { text = std::move(t); }
};

class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  /// Called on click while interactable.
  void AddOnClick(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
  void Click();
  void OnPointerClick(const PointerEventData&) override { Click(); }

 private:
  std::vector<std::function<void()>> onClick_;
};

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  void SetValue(float v);
};

enum class EventTriggerType { PointerDown, Drag, PointerUp, PointerClick };

/// Calls listeners for pointer events on its object (what scenes bind the knob with).
class EventTrigger : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  using Listener = std::function<void(const PointerEventData&)>;
  void AddListener(EventTriggerType type, Listener fn);
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  std::vector<std::pair<EventTriggerType, Listener>> listeners_;
};

}  // namespace bh
