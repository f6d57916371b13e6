#pragma once
// A safety area of the tutorial: a player who strays past it before the early lessons are
// done skips them (once).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class TutorialManager;

class TutorialHosei : public Component {
 public:
  static constexpr int LAST_SKIPPABLE_STEP = 8;

  Ref<TutorialManager> tm;
  bool shot = false;  ///< fired once

  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<TutorialHosei>& b) {
    b.Field("tm", &TutorialHosei::tm).Field("shot", &TutorialHosei::shot);
  }
};

}  // namespace bh
