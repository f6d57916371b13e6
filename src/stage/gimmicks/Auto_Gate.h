#pragma once
// A switch that places its guard at a random height above itself on the stage's centre
// line; the guard is there only while the switch is not pressed.
#include "platform/core/Reflection.h"
#include "stage/gimmicks/SwitchBase.h"

namespace bh {

class Auto_Gate : public SwitchBase {
 public:
  static constexpr int MIN_STEP = 5;    ///< inclusive
  static constexpr int MAX_STEP = 11;   ///< inclusive
  static constexpr float STEP = 0.4f;   ///< world units per drawn step

  TemplateRef Gard;
  Ref<GameObject> ga;  ///< the guard created

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Auto_Gate>& b) {
    b.Field("Gard", &Auto_Gate::Gard)
        .Field("nomal", &Auto_Gate::nomal)
        .Field("stop", &Auto_Gate::stop)
        .Field("ga", &Auto_Gate::ga)
        .Field("isSwitch", &Auto_Gate::isSwitch);
  }
};

}  // namespace bh
