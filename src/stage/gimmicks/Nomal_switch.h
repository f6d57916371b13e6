#pragma once
// A switch whose guard object is there only while the switch is not pressed.
#include "stage/gimmicks/SwitchBase.h"

namespace bh {

class Nomal_switch : public SwitchBase {
 public:
  Ref<GameObject> Gard;

  void Update() override;

  static void Reflect(TypeBuilder<Nomal_switch>& b) {
    b.Field("Gard", &Nomal_switch::Gard)
        .Field("nomal", &Nomal_switch::nomal)
        .Field("stop", &Nomal_switch::stop)
        .Field("isSwitch", &Nomal_switch::isSwitch);
  }
};

}  // namespace bh
