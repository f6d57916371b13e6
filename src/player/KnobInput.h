#pragma once
// Pieces the two knobs share: the owning-touch choice and the canvas measures.
#include "platform/core/Math.h"
#include "platform/core/fwd.h"

namespace bh {

class Canvas;
class Input;

namespace knob {

/// The finger id that owns a press at `pressPosition` (screen pixels): the only touch, or
/// of two the one strictly nearer (else the second); -1 for any other touch count.
[[nodiscard]] int ChooseOwningFinger(const Input& input, const Vec2& pressPosition);

struct CanvasMeasure {
  float screenX = 0, screenY = 0;        ///< canvas size in canvas units
  float screenPosX = 0, screenPosY = 0;  ///< screen size in pixels
  float rateX = 1, rateY = 1;            ///< canvas units per pixel
};
[[nodiscard]] CanvasMeasure Measure(const Canvas* canvas, const World& world);

}  // namespace knob
}  // namespace bh
