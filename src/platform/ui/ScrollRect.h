#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset),
// clamped so the content never leaves an edge of the view. No inertia: a drag is exact.
#include <functional>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh {

class ScrollRect : public Component, public IDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  /// Scene-bound operations called with the new vertical position when the view moves.
  std::vector<UIBinding> onValueChanged;

  /// 0..1 per axis: x 0 shows the left edge, y 1 the top edge (as the game reads it).
  [[nodiscard]] Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 n);
  [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
  /// Moves the content by `delta` canvas units (clamped) and notifies when it moved.
  void ScrollBy(Vec2 delta);
  void AddOnValueChanged(std::function<void(Vec2)> fn) { listeners_.push_back(std::move(fn)); }

  void OnDrag(const PointerEventData& e) override;

  static void Reflect(TypeBuilder<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Operation("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
  }

 private:
  [[nodiscard]] Rect ViewRect() const;
  void MoveContent(Vec2 shift);
  std::vector<std::function<void(Vec2)>> listeners_;
};

}  // namespace bh
