#pragma once
// A background piece that scrolls a fixed step per frame and jumps back once past its end.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BackGroundMove : public Component {
 public:
  float MoveSpeed_X = 1.0f, MoveSpeed_Y = 0.0f, MoveSpeed_Z = 0.0f;  ///< units per frame
  float MoveDirection = -1.0f;
  float PositionResetStartX = 0.0f, PositionResetEndX = 0.0f, PositionResetStartY = 0.0f;

  void Awake() override;
  void Update() override;
  static void Reflect(TypeBuilder<BackGroundMove>& b);
};

}  // namespace bh
