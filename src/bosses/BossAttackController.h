#pragma once
// The fighting boss's brain: spots the player along its facing, enters combat for good,
// walks towards the player, and runs its attacks one after another with a delay between.
#include <vector>

#include "bosses/BossAttack.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyFlipAnime;
class EnemyMove;
class PlayerCondition;
class Rigidbody2D;
class SpriteRenderer;

class BossAttackController : public Component {
 public:
  using eAttackType = BossAttack::eAttackType;
  static constexpr int PLAYER_LAYER_NUM = 8;

  int m_searchMask = 0;
  Ref<EnemyMove> m_enemyMove;
  Ref<EnemyFlipAnime> m_flipAnim;
  Ref<SpriteRenderer> m_sprite;
  Ref<Animator> m_animator;
  Ref<GameObject> m_rayPoint;  ///< origin of the sight ray; the boss root when unset
  float m_trackingDistance = 1000.0f;
  float m_trackingSpeed = 5.0f;  ///< world units per second
  std::vector<Ref<BossAttack>> m_attackList;
  Ref<PlayerCondition> pc;
  bool AttackCancel = false;
  bool AttackJump = false;
  bool JumpEnter = false;
  float JumpPower = 0.0f;
  float m_attackDelayTimer = 0.0f;  ///< seconds since the last finish
  Ref<GameObject> m_playerObj;
  int m_currentAttackIndex = -1;

  void Start() override;
  void Update() override;

  [[nodiscard]] bool IsInAttackRange() const;
  [[nodiscard]] bool IsInAttackRange(eAttackType) const { return IsInAttackRange(); }
  /// Weighted draw over the list; NONE (logged) when the pool is empty.
  [[nodiscard]] eAttackType GetRandomAttackType(const std::vector<Ref<BossAttack>>& list);
  /// Index of the first attack of that kind, -1 when none.
  [[nodiscard]] int GetAttackTypeIndex(eAttackType type) const;
  /// A weighted draw that leaves out the first attack of the excluded kind.
  [[nodiscard]] int GetRandomAttackIndex(eAttackType excludeAttackType);
  void RandomChangeAttackType();

  [[nodiscard]] BossAttack* currentAttack() const;
  [[nodiscard]] SpriteRenderer* sprite() const { return m_sprite.get(); }
  [[nodiscard]] float currentAttackDelay() const;
  void currentAttackIndex(int i) { m_currentAttackIndex = i; }

  static void Reflect(TypeBuilder<BossAttackController>& b);

 private:
  [[nodiscard]] GameObject* boss() const { return gameObject().parent(); }
  void Sight();
  void WalkTowardsPlayer();
  void SetVelocity(const Vec2& v);
  void SetGravity(float g);

  Ref<Rigidbody2D> body_;
};

}  // namespace bh
