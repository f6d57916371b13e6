#pragma once
// One floor of the battle tower: two enemies drawn from the floor's list stand on it, and
// its gate slides 3 units left, for good, once both are gone.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyManager;

class BattleTowerManager : public Component {
 public:
  static constexpr float ENEMY_SPACING = 1.8f;  ///< world units left and right of the floor's centre
  static constexpr float GATE_TRAVEL = 3.0f;    ///< world units the gate slides left

  std::vector<TemplateRef> Enemy;  ///< the pool the two enemies are drawn from (at least 4)
  Ref<GameObject> Gate;
  std::vector<Ref<GameObject>> stageEnemy;  ///< the two enemies placed
  int towerID = 0;                          ///< the floor's number, set by the creator
  bool gateOpen = false;
  float gardSpeed = 4.0f;  ///< world units per second
  Vec3 gardPos{0, 0, 0};
  Vec3 movePos{0, 0, 0};

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<BattleTowerManager>& b);

 private:
  void PlaceEnemy(float dx);

  Ref<EnemyManager> registry_;
};

}  // namespace bh
