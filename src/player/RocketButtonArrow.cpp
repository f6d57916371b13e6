/*
 * Draws the arrow opposite the knob's pull, reading length and angle from the linked RocketButton
 * each frame and hiding at or below the arming length.
 */
#include "player/RocketButtonArrow.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/RocketButton.h"

namespace bh {

namespace {
// Degrees per radian as the arrow has always been turned (not 180/π).
constexpr float ARROW_DEG_PER_RAD = 57.77f;
}  // namespace

void RocketButtonArrow::Awake() {
  rect_.Reset(GetComponent<RectTransform>());
  image_.Reset(GetComponent<Image>());
}

void RocketButtonArrow::Update() {
  RocketButton* b = rbt.get();
  Image* img = image_.get();
  RectTransform* r = rect_.get();
  if (!b || !r) return;
  if (b->dis <= RocketButton::ARM_DISTANCE) {
    if (img) img->SetEnabled(false);
    return;
  }
  if (img) img->SetEnabled(true);
  distans = b->dis - 40.0f;
  const Vec2 back{-std::cos(b->nowrad), -std::sin(b->nowrad)};
  // The arrow grows longer and thinner with the pull: dis 110 gives distans 70, an offset of 70 /
  // 7 + 32 = 42 and a size of 170 by 170; from 180 on, offset and size are fixed.
  if (b->dis < RocketButton::MAX_DISTANCE) {
    arr = back * (distans / 7.0f + 32.0f);
    r->sizeDelta = {distans + 100.0f, 240.0f - distans};
  } else {
    arr = back * 64.0f;
    r->sizeDelta = {240.0f, 100.0f};
  }
  r->anchoredPosition = arr;
  transform().SetLocalEulerAngles({0.0f, 0.0f, b->nowrad * ARROW_DEG_PER_RAD + 180.0f});
}

}  // namespace bh
