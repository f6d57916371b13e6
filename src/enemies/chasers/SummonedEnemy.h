#pragma once
// A summoned enemy comes in without acting: its appearance animation runs with its movement,
// attack, destruction, facing and gun switched off, and its end cue switches them on.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class SummonedEnemy : public Component {
 public:
  /// Faces `direction` (mirrored unless exactly +1) and starts the appearance.
  void StartSummonAnime(float direction);
  /// The appearance animation's end cue.
  void StartUpEnemy();

  static void Reflect(TypeBuilder<SummonedEnemy>& b);

 private:
  void SetActing(bool on);
};

}  // namespace bh
