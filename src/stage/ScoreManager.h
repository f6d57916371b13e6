#pragma once
// The run's score on "GameManager": coins, gems and bonuses from enemies and other sources.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ScoreManager : public Component {
 public:
  int coinBouns = 50;
  int gemBouns = 100;
  int otherBouns = 0;
  int totalPoint = 0;

  void Update() override;
  /// Recomputes `totalPoint` from the run state on this object.
  void Recount();

  static void Reflect(TypeBuilder<ScoreManager>& b);
};

}  // namespace bh
