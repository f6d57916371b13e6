#pragma once
// A box that is solid, clingable ground until a flight starts; the flying character
// entering it breaks it, and the end of the break animation removes it.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class Animator;
class BoxCollider2D;
class PlayerCondition;

class BreakBox : public Component {
 public:
  bool destroy = false;  ///< raised by the end of the break animation
  MaterialRef nomal, stop;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  static void Reflect(TypeBuilder<BreakBox>& b) {
    b.Field("destroy", &BreakBox::destroy).Field("nomal", &BreakBox::nomal).Field("stop", &BreakBox::stop);
  }

 private:
  Ref<Animator> anim_;
  Ref<SpriteRenderer> sprite_;
  Ref<BoxCollider2D> box_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
