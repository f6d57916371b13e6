#pragma once
// The aura boss's teleports: every maxTime seconds next to the player (an attack teleport),
// and back to its start point at once whenever it stands in no field of its arena
// ("LouisArea"). The registry's stop holds a teleport between its steps.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class EnemyAttack;
class EnemyDestroy;
class EnemyMove;
class LouisAreaField;
class LouisTracking;
class PlayerCondition;
class Rigidbody2D;
class SpriteRenderer;

class LouisTeleport : public Component {
 public:
  enum class eTeleportType { ATTACK = 0, RETURN = 1 };
  static constexpr float RISE = 10.0f;            ///< world units the boss rises as it vanishes
  static constexpr float START_TIME = 1.4f;       ///< seconds of the vanishing clip
  static constexpr float AWAY_TIME = 1.0f;        ///< seconds away
  static constexpr float END_TIME = 0.7f;         ///< seconds of the arriving clip
  static constexpr float STOP_POLL = 0.1f;        ///< seconds between checks while held

  float m_upDownDetectDistance = 12.0f;  ///< before combat, the player must be closer than this
  float maxTime = 25.0f;                 ///< seconds between attack teleports
  std::vector<Ref<LouisAreaField>> m_louisFieldList;
  Vec2 m_louisReturnPos{0, 0};
  float teleportStartTime = 0.0f;
  bool m_teleportStop = false;  ///< held by the enemy registry's stop
  bool m_isTeleporting = false;
  eTeleportType m_currentTeleportType = eTeleportType::ATTACK;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void SetPlayer(GameObject* p) { player_.Reset(p); }
  /// Moves the boss next to the player: 2 to one side, level or 7 above, drawn at random.
  void AttackTeleport();
  /// Moves the boss to its start point.
  void ReturnTeleport();
  [[nodiscard]] bool teleportStop() const noexcept { return m_teleportStop; }
  void teleportStop(bool s) { m_teleportStop = s; }

  static void Reflect(TypeBuilder<LouisTeleport>& b);

 private:
  [[nodiscard]] bool InArena() const;
  [[nodiscard]] bool TimeStop() const;
  [[nodiscard]] bool InCombat() const;
  void StartTeleport(eTeleportType type);
  Sequence Teleport();
  /// Waits `seconds`, then in steps of STOP_POLL for as long as the registry's stop holds.
  Sequence HeldWait(float seconds);
  void SetHolds(bool hor, bool attack, bool destroy);

  Ref<GameObject> player_;
  Ref<Animator> anim_;
  Ref<Rigidbody2D> body_;
  Ref<SpriteRenderer> sprite_;
  Ref<EnemyMove> move_;
  Ref<EnemyAttack> attack_;
  Ref<EnemyDestroy> destroy_;
  Ref<LouisTracking> tracking_;
  Ref<PlayerCondition> pc_;
  int constraints_ = 0;
  bool warnedNoArena_ = false;
};

}  // namespace bh

BH_ENUM_NAMES(bh::LouisTeleport::eTeleportType, {bh::LouisTeleport::eTeleportType::ATTACK, "ATTACK"},
              {bh::LouisTeleport::eTeleportType::RETURN, "RETURN"});
