#pragma once
// What the three switches share: pressed while the player is in the trigger area or
// touches the switch, released when it leaves; the stop look; the stage run state.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class Animator;
class BoxCollider2D;
class PlayerCondition;

class SwitchBase : public Component {
 public:
  MaterialRef nomal, stop;
  bool isSwitch = false;  ///< pressed

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& c) override;
  void OnCollisionExit2D(const Collision2D& c) override;

 protected:
  /// The common look: `nomal`/trigger/speed 1 when running, `stop`/speed 0 when aiming or
  /// flying (solid too when `solidWhenStill`). Returns whether the stage stands still.
  bool ApplyLook(bool solidWhenStill);
  void SetOn(bool on);

  Ref<Animator> anim_;
  Ref<SpriteRenderer> sprite_;
  Ref<BoxCollider2D> box_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
