#pragma once
// Thrown bomb with a physics body: hangs in place while the player aims or flies and then
// resumes with the velocity it had; removed like a shot, or after 4 s.
#include "enemies/acts/EnemyActBase.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class EnemyBom : public EnemyActBase {
 public:
  static constexpr float LIFE_TIME = 4.0f;

  bool isGrav = false;  ///< a stop is under way and `vel`/`pos` hold the state before it
  MaterialRef nomal, stop;
  Vec2 vel{0, 0};
  Vec2 pos{0, 0};

  EnemyBom() { findRootByName_ = true; }
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<EnemyBom>& b) {
    b.Field("isGrav", &EnemyBom::isGrav)
        .Field("nomal", &EnemyBom::nomal)
        .Field("stop", &EnemyBom::stop)
        .Field("vel", &EnemyBom::vel)
        .Field("pos", &EnemyBom::pos);
  }

 private:
  void Remember();
};

}  // namespace bh
