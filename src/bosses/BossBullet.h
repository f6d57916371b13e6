#pragma once
// The shot's bullet: flies along its move vector (standing still during a time stop), pushes
// the player the way it flies, and is removed by the player or the ground.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class KnockBack;
class PlayerCondition;
class SpriteRenderer;

class BossBullet : public Component {
 public:
  static constexpr int GROUND_LAYER_NUM = 7;

  float m_bulletSpeed = 0.2f;  ///< world units per second
  Ref<SpriteRenderer> m_bossSprite;
  Vec2 m_moveVector{0, 0};
  Ref<KnockBack> kb;
  Ref<PlayerCondition> pc;

  void sprite(SpriteRenderer* s);
  void moveVector(const Vec2& v) { m_moveVector = v; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  static void Reflect(TypeBuilder<BossBullet>& b);
};

}  // namespace bh
