#pragma once
// An engineer that, on seeing the player ahead, stands and plays its summon animation, whose
// cue brings a big gunner into the stage beside it (registered with the stage's registry);
// then it starts shooting with its own gun. It summons once.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyAttack;
class EnemyDestroy;
class EnemyManager;
class EnemyMove;
class PlayerCondition;

class EngineerSummon : public Component {
 public:
  int groundMask = 0;  ///< what the look ray hits (the player's layer)
  TemplateRef bigboyTemplate;
  Ref<EnemyManager> enemyManager;
  Ref<Component> cyberGunShot;  ///< its own CyberGunShot, switched off until the summon
  Ref<GameObject> bigboyInstance;
  bool summonEnemy = false;
  Vec2 viewVec{1, 0};
  float viewLength = 10.0f;
  float summonOffset = 8.32f;  ///< world units ahead of the engineer

  void Start() override;
  void Update() override;
  void SetEnemyManager(EnemyManager* m);
  /// The summon animation's cue.
  void SummonBigboy();

  static void Reflect(TypeBuilder<EngineerSummon>& b);

 private:
  void SetGunStop(bool stop);
  bool summoned_ = false;  // once, even after the summoned enemy is gone
  Ref<EnemyMove> move_;
  Ref<EnemyAttack> attack_;
  Ref<EnemyDestroy> destroy_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
