#pragma once
// The goal gate at the top of a stage: the first touch by the player sets `isGoal` and
// files the clear report; in a boss stage it only closes the arena.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class MissionManager;
class PlayerCondition;

class GoalManager : public Component {
 public:
  Ref<GameObject> Boss;
  bool isBoss = false;
  bool coll = false;
  Ref<Collider2D> tcol;
  Ref<GameObject> ground;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  /// Switches the gate's platform on.
  void AffterColl();

  static void Reflect(TypeBuilder<GoalManager>& b);

 private:
  Ref<PlayerCondition> pc_;
  Ref<MissionManager> missions_;
};

}  // namespace bh
