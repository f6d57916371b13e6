#pragma once
// Four short probes around the character that say which sides touch something solid,
// whether that surface can be clung to, and whether an enemy was touched.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCollisionDetection_Tate : public Component {
 public:
  bool leftDet = false;
  bool rightDet = false;
  bool downDet = false;
  bool upDet = false;
  /// Kept from the last check that touched something: false when any probe of that check met
  /// an enemy, a "Trap" or a "RocketCancel" object, else true when one met "Ground".
  bool abSticking = false;
  bool detEnemy = false;

  /// Runs the four probes now (layers 7, 13 and 14) and updates the flags.
  void Check();

  static void Reflect(TypeBuilder<PlayerCollisionDetection_Tate>& b);

 private:
  bool Probe(const Vec2& origin, const Vec2& dir);

  Vec2 trp_{0, 0};
  bool refuseCling_ = false;  // some probe of the current check met a surface nobody clings to
  int layerMask_ = 24704;
};

}  // namespace bh
