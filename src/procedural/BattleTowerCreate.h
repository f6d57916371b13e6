#pragma once
// The battle tower: arena floors stacked 3.5 units apart, three at the start and one more
// whenever the player rises above the floor three below the top. Floors are never removed.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BattleTowerCreate : public Component {
 public:
  static constexpr float FLOOR_HEIGHT = 3.5f;  ///< world units between floors
  static constexpr float BASE_Y = -3.6f;       ///< floor n stands at 3.5 · n + BASE_Y
  static constexpr int FLOORS_AHEAD = 3;

  TemplateRef ButtleTower;  ///< one floor, carrying a BattleTowerManager
  Ref<GameObject> Player;   ///< the stage root's "player_Tate" when unset
  int tower = 0;            ///< floors made

  void Start() override;
  void Update() override;

  /// Places the next floor at y = 3.5 · (tower + 1) − 3.6 with that number.
  void AddFloor();

  static void Reflect(TypeBuilder<BattleTowerCreate>& b);
};

}  // namespace bh
