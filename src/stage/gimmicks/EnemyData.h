#pragma once
// The registry's record of one enemy: where it came from and its shared components.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyAttack;
class EnemyDestroy;
class EnemyMove;
class GameObject;

class EnemyData {
 public:
  Vec2 pos{0, 0};
  Vec3 rote{0, 0, 0};
  Ref<GameObject> spawnTemplate;  ///< for placed enemies the enemy itself
  Ref<GameObject> instance;
  Ref<EnemyMove> enemyMove;
  Ref<EnemyAttack> enemyAttack;
  Ref<EnemyDestroy> enemyDestroy;
  Ref<Animator> animator;
  bool flipX = false;
  bool destroy = false;  ///< the enemy has left the registry
  float gravity = 0.0f;

  void SetData(const Vec2& position, float zRotation, GameObject* tmpl, bool mirror);
  /// Stores the instance and looks up its enemy components and animator.
  void SetComponent(GameObject* inst);

  [[nodiscard]] Vec2 GetPos() const noexcept { return pos; }
  void SetTemplate(GameObject* t) { spawnTemplate.Reset(t); }
  [[nodiscard]] GameObject* GetTemplate() const { return spawnTemplate.get(); }
  [[nodiscard]] EnemyMove* GetEnemyMove() const { return enemyMove.get(); }
  [[nodiscard]] EnemyAttack* GetEnemyAttack() const { return enemyAttack.get(); }
  [[nodiscard]] EnemyDestroy* GetEnemyDestroy() const { return enemyDestroy.get(); }
  [[nodiscard]] bool GetFlipX() const noexcept { return flipX; }
  void SetDestroy(bool d) { destroy = d; }
  [[nodiscard]] bool GetDestroy() const noexcept { return destroy; }
  [[nodiscard]] GameObject* GetInstance() const { return instance.get(); }
  [[nodiscard]] Vec3 GetRote() const noexcept { return rote; }
  void SetGravity(float g) { gravity = g; }
  [[nodiscard]] float GetGravity() const noexcept { return gravity; }
  [[nodiscard]] Animator* GetAnimator() const { return animator.get(); }

  static void Reflect(StructBuilder<EnemyData>& b);
};

}  // namespace bh
