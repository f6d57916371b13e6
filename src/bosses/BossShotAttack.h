#pragma once
// The boss's shot: too close and it gives way to another attack at once; otherwise the
// animation's Shot() cue fires one bullet from the muzzle (child 0) at the player.
#include <vector>

#include "bosses/BossAttack.h"

namespace bh {

class BossShotAttack : public BossAttack {
 public:
  static constexpr float AIM_LIFT = 0.4f;  ///< world units above the player's position

  std::vector<TemplateRef> m_bulletList;
  Ref<GameObject> m_bullet;  ///< the last bullet fired

  BossShotAttack() { m_attackType = eAttackType::SHOT; }
  void Start() override;
  void Update() override;
  void AttackStart() override;
  /// Fires one bullet and finishes the attack.
  void Shot();

  static void Reflect(TypeBuilder<BossShotAttack>& b);

 private:
  [[nodiscard]] GameObject* muzzle() const { return gameObject().GetChild(0); }
};

}  // namespace bh
