/*
 * Picks the finger that owns a knob press and measures how canvas units relate to screen pixels.
 * Both functions work only from their arguments and keep no state.
 */
#include "player/KnobInput.h"

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace bh::knob {

int ChooseOwningFinger(const Input& input, const Vec2& pressPosition) {
  if (input.touchCount() == 1) return input.GetTouch(0).fingerId;
  if (input.touchCount() != 2) return -1;
  const Touch& a = input.GetTouch(0);
  const Touch& b = input.GetTouch(1);
  const float da = glm::length(a.position - pressPosition);
  const float db = glm::length(b.position - pressPosition);
  // On a tie the second touch wins: distances 30 and 30 return b.
  return da < db ? a.fingerId : b.fingerId;
}

CanvasMeasure Measure(const Canvas* canvas, const World& world) {
  CanvasMeasure m;
  const Vec2 size = canvas ? canvas->canvasSize() : Vec2{1080.0f, 1920.0f};
  m.screenX = size.x;
  m.screenY = size.y;
  // Twice the canvas centre's screen position: the screen size for a screen-space canvas.
  const Vec2 centre = canvas ? canvas->CanvasToScreen(size * 0.5f)
                             : Vec2{world.screenWidth() * 0.5f, world.screenHeight() * 0.5f};
  m.screenPosX = centre.x * 2.0f;
  m.screenPosY = centre.y * 2.0f;
  // A canvas 1080 units wide on a 540 pixel screen gives 2 units per pixel. A non-positive screen
  // size falls back to 1, avoiding division by zero.
  m.rateX = m.screenPosX > 0 ? m.screenX / m.screenPosX : 1.0f;
  m.rateY = m.screenPosY > 0 ? m.screenY / m.screenPosY : 1.0f;
  return m;
}

}  // namespace bh::knob
