#pragma once
// Press, drag and release of a touch on a widget, routed by the event system to the
// topmost widget under the touch and to the handlers on its object.
#include "platform/core/Math.h"

namespace bh {

struct PointerEventData {
  int pointerId = 0;          ///< finger id
  Vec2 position{0, 0};        ///< screen pixels
  Vec2 delta{0, 0};           ///< screen pixels since the last event
  Vec2 pressPosition{0, 0};   ///< where the press began
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

}  // namespace bh
