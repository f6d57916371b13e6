#pragma once
// Wait, punch, repeat: 0.25 s of "WaitAttack", then a 0.65 s punch ("StartPunch") on the
// player's side, and again for as long as the player stays in the area. The punch shape
// is parked out of reach between punches.
#include "enemies/melee/WindUpStrike.h"

namespace bh {

class MafiaAttack : public WindUpStrike {
 public:
  static constexpr float maxPunchTime = 0.65f;
  Ref<BoxCollider2D> flagCollider;
  bool punchStart = false;
  float punchTime = 0.0f;
  bool attackFlow = false;  ///< the player is inside the detection area
  Ref<Collider2D> player;   ///< the remembered contact
  Vec2 originOffset{0, 0};  ///< the punch shape's offset: at set-up, then the last one used
  bool waitAttack = false;

  void Start() override;

  static void Reflect(TypeBuilder<MafiaAttack>& b);

 protected:
  [[nodiscard]] float MaxAttackTime() const override { return lateAttackTime + maxPunchTime; }
  [[nodiscard]] const char* AttackFlag() const override { return "StartPunch"; }
  [[nodiscard]] bool MayStart(bool entering) const override { return entering && !attackStart; }
  void BeginAttack(Collider2D& contact) override;
  void Strike() override;
  void EndAttack() override;
  void Idle() override;
  void OnPlayerExit(Collider2D& contact) override;
  void Tick(float dt) override;

 private:
  void EndWait();
  void EndPunch();
};

}  // namespace bh
