#pragma once
// A trigger area that tells whether the player character is inside.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class GoalChecker : public Component {
 public:
  bool arrivalPlayer = false;

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  [[nodiscard]] bool ReturnArrivalPlayer() const noexcept { return arrivalPlayer; }
  static void Reflect(TypeBuilder<GoalChecker>& b) { b.Field("arrivalPlayer", &GoalChecker::arrivalPlayer); }
};

}  // namespace bh
