#pragma once
// Base of the boss's attacks: one attack shape (a box tagged "Enemy") that is on only during
// the hitting frames, the range test, and the finish event the controller listens to.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class AudioSource;
class BoxCollider2D;
class BossAttackController;
class PlayerCondition;
class SpriteRenderer;

class BossAttack : public Component {
 public:
  enum class eAttackType { NONE = -1, PUNCH = 0, KICK = 1, SHOT = 2, CHARGE = 3, JUMP_KICK = 4, ATTACK_TYPE_NUM = 5 };

  static constexpr const char* PUNCH_SOUUD_PATH = "SE/Enemy/Boss/Punch";
  static constexpr const char* KICK_SOUUD_PATH = "SE/Enemy/Boss/Kick";
  static constexpr const char* CHARGE_SOUUD_PATH = "SE/Enemy/Boss/Charge";

  Ref<BossAttackController> m_attackController;
  Ref<Animator> m_animator;
  Ref<SpriteRenderer> m_spriteRenderer;
  Ref<AudioSource> m_audioSource;
  Ref<BoxCollider2D> m_attackCollider;  ///< may be absent
  int m_attackDamage = 0;
  float m_minAttackRange = 0.0f;  ///< world units, horizontal
  float m_maxAttackRange = 0.0f;  ///< world units, horizontal
  float m_attackDelay = 2.0f;     ///< seconds after the previous finish
  int m_attackWeight = 1;
  eAttackType m_attackType = eAttackType::NONE;
  AssetRef m_attackSound;
  /// Raised when the attack has finished (not when it is cut short).
  std::vector<std::function<void()>> onFinishAttack;

  void Awake() override;
  void Start() override;

  virtual void AttackStart();
  virtual void AttackEnd();
  virtual void EnableAttackCollision(bool enable);

  /// |player x - boss x| < m_maxAttackRange; false without a player.
  [[nodiscard]] bool isInAttackRange() const;
  [[nodiscard]] float attackDelay() const noexcept { return m_attackDelay; }
  [[nodiscard]] eAttackType attackType() const noexcept { return m_attackType; }
  [[nodiscard]] int weight() const noexcept { return m_attackWeight; }

  void RaiseFinishAttack();

  /// Lists the base fields on any builder (defined in BossAttackFields.h).
  template <class B>
  static void ReflectBase(B& b);
  static void Reflect(TypeBuilder<BossAttack>& b);

 protected:
  /// The boss root (this component's parent), or nullptr.
  [[nodiscard]] GameObject* boss() const;
  [[nodiscard]] Vec3 bossPosition() const;
  /// The player character: child 1 of the stage root, else the controller's player.
  [[nodiscard]] GameObject* player() const;
  [[nodiscard]] bool mirrored() const;
  void SetMirrored(bool m);
  void PlayAttackSound();
  void SetAttackTypeParam();
  /// Loads the kind's sound unless the template names one.
  void LoadSound(const char* path);

  Ref<PlayerCondition> pc_;
};

}  // namespace bh

BH_ENUM_NAMES(bh::BossAttack::eAttackType, {bh::BossAttack::eAttackType::NONE, "NONE"},
              {bh::BossAttack::eAttackType::PUNCH, "PUNCH"}, {bh::BossAttack::eAttackType::KICK, "KICK"},
              {bh::BossAttack::eAttackType::SHOT, "SHOT"}, {bh::BossAttack::eAttackType::CHARGE, "CHARGE"},
              {bh::BossAttack::eAttackType::JUMP_KICK, "JUMP_KICK"},
              {bh::BossAttack::eAttackType::ATTACK_TYPE_NUM, "ATTACK_TYPE_NUM"});
