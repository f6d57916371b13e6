/*
 * Extends the enemy patrol by running each base step first, then adding the animator's speed value
 * and the turn by rotation.
 */
#include "bosses/aura/LouisMove.h"

#include <cmath>

#include "bosses/aura/LouisFacing.h"
#include "enemies/EnemyMoveFields.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

void LouisMove::Start() {
  EnemyMove::Start();
  if (!m_animator) m_animator.Reset(GetComponent<Animator>());
}

void LouisMove::Update() {
  EnemyMove::Update();
  if (Animator* a = m_animator.get(); a && body_) a->SetFloat("EnemyVelocity", std::fabs(body_->velocity().x));
}

void LouisMove::MoveIteration() {
  const float before = moveVec;
  EnemyMove::MoveIteration();
  // A changed `moveVec` marks a turn; the old sign gives the new side, so leaving -1 faces right.
  if (moveVec != before) louis::Face(gameObject(), before < 0.0f);
}

void LouisMove::Reflect(TypeBuilder<LouisMove>& b) {
  ReflectBase(b);
  b.Field("m_animator", &LouisMove::m_animator);
}

}  // namespace bh
