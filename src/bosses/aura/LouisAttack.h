#pragma once
// On a child of the aura boss: once in combat, at most once a second, something within
// viewLength straight ahead starts one of the three sword attacks drawn at random. The
// attack animation's end cue stops it. The drawn attack's hit shape is live only while its
// animation plays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class BoxCollider2D;
class EnemyAttack;
class EnemyDestroy;
class EnemyMove;
class LouisAura;
class LouisGuard;
class LouisTracking;
class PlayerCondition;

class LouisAttack : public Component {
 public:
  enum class AttackType { slashHor = 0, slashVer = 1, throwSword = 2, typeNum = 3 };

  /// The damage each attack passes to the boss's EnemyAttack while it runs.
  struct AttackDamage {
    int horizontalSlash = 10;
    int verticalSlash = 10;
    int throwSword = 10;
    static void Reflect(StructBuilder<AttackDamage>& b) {
      b.Field("horizontalSlash", &AttackDamage::horizontalSlash)
          .Field("verticalSlash", &AttackDamage::verticalSlash)
          .Field("throwSword", &AttackDamage::throwSword);
    }
  };

  int m_searchMask = 0;
  float m_attackDelayTime = 1.0f;  ///< seconds between the end of one attack and the next
  float viewLength = 8.0f;
  bool attackStart = false;
  float attackTime = 0.0f;
  AttackType nowAttackType = AttackType::slashHor;
  AttackDamage m_attackDamage;
  /// The hit shape of each attack, in AttackType order (entries may be missing); a sprite
  /// beside a shape shows with it.
  std::vector<Ref<BoxCollider2D>> m_swordColliders;
  float m_throwReach = 5.0f;  ///< world units the thrown sword flies out before it returns
  Ref<LouisGuard> m_louisGuard;
  Ref<LouisAura> m_louisAura;
  Ref<EnemyMove> m_enemyMove;
  Ref<EnemyDestroy> m_enemyDestroy;
  Ref<Animator> m_animator;
  Ref<LouisTracking> m_louisTracking;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void ChangeAttackType();
  /// Writes "AttackType" and passes the attack's damage on.
  void ChangeAttackCollider();
  void AttackPlayer();
  void StopAttack();

  static void Reflect(TypeBuilder<LouisAttack>& b);

 private:
  [[nodiscard]] bool Blocked() const;
  void SwordShapes();
  static void ShowShape(BoxCollider2D& shape, bool on);

  Ref<EnemyAttack> enemyAttack_;
  Vec3 throwStart_{0, 0, 0};
  Ref<PlayerCondition> pc_;
};

}  // namespace bh

BH_ENUM_NAMES(bh::LouisAttack::AttackType, {bh::LouisAttack::AttackType::slashHor, "slashHor"},
              {bh::LouisAttack::AttackType::slashVer, "slashVer"}, {bh::LouisAttack::AttackType::throwSword, "throwSword"},
              {bh::LouisAttack::AttackType::typeNum, "typeNum"});
