/*
 * Holds an enemy's spawn values and cached component links; SetData and SetComponent fill separate
 * halves and can run in either order.
 */
#include "stage/gimmicks/EnemyData.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace bh {

void EnemyData::SetData(const Vec2& position, float zRotation, GameObject* tmpl, bool mirror) {
  pos = position;
  rote = {0, 0, zRotation};
  spawnTemplate.Reset(tmpl);
  flipX = mirror;
}

// Passing null clears the instance and all four links, so no link to a previous enemy remains.
void EnemyData::SetComponent(GameObject* inst) {
  instance.Reset(inst);
  enemyMove.Reset(inst ? inst->GetComponent<EnemyMove>() : nullptr);
  enemyAttack.Reset(inst ? inst->GetComponent<EnemyAttack>() : nullptr);
  enemyDestroy.Reset(inst ? inst->GetComponent<EnemyDestroy>() : nullptr);
  animator.Reset(inst ? inst->GetComponent<Animator>() : nullptr);
}

// The four component links are not reflected; SetComponent derives them from the instance.
void EnemyData::Reflect(StructBuilder<EnemyData>& b) {
  b.Field("pos", &EnemyData::pos)
      .Field("rote", &EnemyData::rote)
      .Field("spawnTemplate", &EnemyData::spawnTemplate)
      .Field("instance", &EnemyData::instance)
      .Field("flipX", &EnemyData::flipX)
      .Field("destroy", &EnemyData::destroy)
      .Field("gravity", &EnemyData::gravity);
}

}  // namespace bh
