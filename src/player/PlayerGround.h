#pragma once
// The character's foot sensor: reports ground contact to the character and the run state.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Collider2D;
class PlayerCondition;
class TateMain;

class PlayerGround : public Component {
 public:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  static void Reflect(TypeBuilder<PlayerGround>& b);

 private:
  void Touch();
  [[nodiscard]] bool IsBelow(const Collider2D& other) const;

  Ref<Collider2D> col_;
  Ref<PlayerCondition> pc_;
  Ref<TateMain> tate_;
  long long lastTouchStep_ = -1;  // one report per physics step, enter or stay
};

}  // namespace bh
