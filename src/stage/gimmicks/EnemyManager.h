#pragma once
// The stage's enemy registry: collects the placed enemies (two levels below `enemies`),
// spawns the boss on a tenth stage, wires each enemy's destruction to the stage's sound
// and score, and freezes or releases all of them at once with its stop switch.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "stage/gimmicks/EnemyData.h"

namespace bh {

class EnemyManager : public Component {
 public:
  static constexpr int BOSS_STAGE = 10;

  TemplateRef bossTemplate;
  Ref<GameObject> enemies;  ///< parent of the stage's placed enemies
  Ref<GameObject> player;
  Ref<Component> soundManager, scoreManager;
  bool timeStop = false;
  bool resetMove = false;  ///< frozen by the stop switch
  bool spawnEnemy = false;
  bool spawnBoss = false;
  bool spawnAtStart = true;  ///< register the placed enemies when the stage starts
  std::vector<Ref<GameObject>> enemyObjList;
  std::vector<EnemyData> enemyData;
  EnemyData bossData;

  void Awake() override;
  void Start() override;
  void Update() override;

  void EnemySpawn();
  void SetInstantiateEnemy(GameObject* instance, GameObject* tmpl);
  void ChangeTimeStoper(bool on) { timeStop = on; }
  void DestroyAllEnemy();
  [[nodiscard]] bool ReturnIsBossDestroy() const;
  void EnemyOutList(int index);
  void SetPlayerInstance(GameObject* p) { player.Reset(p); }

  static void Reflect(TypeBuilder<EnemyManager>& b);

 private:
  void Wire(EnemyData& d, int objectNum);
  void Freeze(bool on);
  void FreezeBoss(bool on);
};

}  // namespace bh
