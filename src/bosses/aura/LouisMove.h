#pragma once
// The aura boss's patrol: the enemy patrol whose turn at the end of a leg rotates the boss
// about y instead of mirroring its sprite, and which feeds the walking speed to the animator.
#include "enemies/EnemyMove.h"

namespace bh {

class Animator;

class LouisMove : public EnemyMove {
 public:
  Ref<Animator> m_animator;

  void Start() override;
  void Update() override;
  void MoveIteration() override;

  static void Reflect(TypeBuilder<LouisMove>& b);
};

}  // namespace bh
