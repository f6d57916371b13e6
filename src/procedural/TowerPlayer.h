#pragma once
// The climbing player a tower component follows: its set reference, else the active
// "player_Tate", else the active "Player"-tagged object. A found object is kept while it
// stays live, active and so named or tagged, instead of walking the tree every frame.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace bh {

class World;

class TowerPlayer {
 public:
  static constexpr const char* NAME = "player_Tate";
  static constexpr const char* TAG = "Player";

  /// nullptr while there is none (searched again on the next call).
  [[nodiscard]] GameObject* Find(const World& world, const Ref<GameObject>& set);

 private:
  Ref<GameObject> found_;
  bool byName_ = false;
};

}  // namespace bh
