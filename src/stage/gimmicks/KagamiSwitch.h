#pragma once
// A switch that slides its guard wall 3 units aside while pressed and back when released.
#include "platform/core/Math.h"
#include "stage/gimmicks/SwitchBase.h"

namespace bh {

class KagamiSwitch : public SwitchBase {
 public:
  static constexpr float SLIDE = 3.0f;  ///< world units

  Ref<GameObject> Gard;
  bool moveLeft = false;
  float gardSpeed = 2.0f;  ///< units per second
  Vec3 gardPos{0, 0, 0};
  Vec3 movePos{0, 0, 0};

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<KagamiSwitch>& b);
};

}  // namespace bh
