/*
 * Moves the piece by a fixed step each Update and puts it back at the start once its x drops below
 * the end, so the loop works for leftward movement. Awake folds the direction into the speed once;
 * running it again would apply the sign twice.
 */
#include "stage/BackGroundMove.h"

namespace bh {

void BackGroundMove::Awake() {
  MoveSpeed_X *= MoveDirection;
  // 0 means "not set": the piece then returns to the height it was placed at.
  if (PositionResetStartY == 0.0f) PositionResetStartY = transform().position().y;
}

void BackGroundMove::Update() {
  transform().Translate(Vec3(MoveSpeed_X, MoveSpeed_Y, MoveSpeed_Z));
  if (transform().position().x < PositionResetEndX)
    transform().SetPosition(Vec3(PositionResetStartX, PositionResetStartY, 0.0f));
}

void BackGroundMove::Reflect(TypeBuilder<BackGroundMove>& b) {
  b.Field("MoveSpeed_X", &BackGroundMove::MoveSpeed_X)
      .Field("MoveSpeed_Y", &BackGroundMove::MoveSpeed_Y)
      .Field("MoveSpeed_Z", &BackGroundMove::MoveSpeed_Z)
      .Field("MoveDirection", &BackGroundMove::MoveDirection)
      .Field("PositionResetStartX", &BackGroundMove::PositionResetStartX)
      .Field("PositionResetEndX", &BackGroundMove::PositionResetEndX)
      .Field("PositionResetStartY", &BackGroundMove::PositionResetStartY);
}

}  // namespace bh
