#pragma once
// Straight enemy shot: moves by `speedVec` × `thisSpeed`, freezes during a time stop, is
// removed by anything it touches that is not an enemy, a trap or an item, or after 4 s.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class EnemyShoot : public EnemyActBase {
 public:
  static constexpr float LIFE_TIME = 4.0f;

  float thisSpeed = 3.0f;       ///< units per second along a unit `speedVec`
  Vec3 speedVec{1, 0, 0};       ///< set by the shooter before the shot's first frame
  MaterialRef nomal, stop;

  EnemyShoot() { findRootByName_ = true; }
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<EnemyShoot>& b) {
    b.Field("thisSpeed", &EnemyShoot::thisSpeed)
        .Field("speedVec", &EnemyShoot::speedVec)
        .Field("nomal", &EnemyShoot::nomal)
        .Field("stop", &EnemyShoot::stop);
  }
};

/// A shot or bomb is removed by whatever it touches except enemies, traps and items.
[[nodiscard]] bool RemovesProjectile(const GameObject& other);

}  // namespace bh
