#pragma once
// The tutorial's teaching enemy: on cue it fires one shot at the player (slightly above, so
// that it arcs into the barrier) and tells the tutorial once it is beaten.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyStatus;
class TutorialManager;

class TutorialEnemy : public Component {
 public:
  Vec3 shotPos{0, 0, 0};  ///< offset of the shot's start from this enemy
  Ref<GameObject> player;
  bool isAttack = false;  ///< set by the attack clip
  bool record = false;    ///< the shot has been fired
  TemplateRef droneShot;

  void Start() override;
  void Update() override;
  void StartAttack();

  static void Reflect(TypeBuilder<TutorialEnemy>& b);

 private:
  Ref<EnemyStatus> status_;
  Ref<Animator> anim_;
  Ref<TutorialManager> tm_;
};

}  // namespace bh
