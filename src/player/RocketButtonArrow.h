#pragma once
// The arrow beside the knob while it is pulled past the arming length.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Image;
class RectTransform;
class RocketButton;

class RocketButtonArrow : public Component {
 public:
  Ref<RocketButton> rbt;
  Vec2 arr{0, 0};
  float distans = 0.0f;

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<RocketButtonArrow>& b) {
    b.Field("rbt", &RocketButtonArrow::rbt).Field("arr", &RocketButtonArrow::arr).Field("distans", &RocketButtonArrow::distans);
  }

 private:
  Ref<RectTransform> rect_;
  Ref<Image> image_;
};

}  // namespace bh
