/*
 * Defines the body of EnemyMove::ReflectBase, which lists the patrol's fields and operations on
 * whatever builder it is given. EnemyMove::Reflect calls it with its own builder.
 */
#pragma once
// The patrol's fields and operations, for the reflection tables of EnemyMove and its kinds.
#include "enemies/EnemyMove.h"

namespace bh {

// A template must be visible where it is instantiated, so a source file that calls ReflectBase has
// to include this header; EnemyMove.h only declares it. B needs chainable Field and Operation
// calls that accept pointers to EnemyMove members.
template <class B>
void EnemyMove::ReflectBase(B& b) {
  b.Field("moveDelta", &EnemyMove::moveDelta)
      .Field("moveSpeed", &EnemyMove::moveSpeed)
      .Field("maxStopTime", &EnemyMove::maxStopTime)
      .Field("moveVer", &EnemyMove::moveVer)
      .Field("moveStop", &EnemyMove::moveStop)
      .Field("moveVec", &EnemyMove::moveVec)
      .Field("stopTime", &EnemyMove::stopTime)
      .Field("instruction", &EnemyMove::instruction)
      .Field("moveDistance", &EnemyMove::moveDistance)
      .Field("horStop", &EnemyMove::horStop)
      .Field("originGravity", &EnemyMove::originGravity)
      .Field("originPos", &EnemyMove::originPos)
      .Operation("ChangeMoveStop", &EnemyMove::ChangeMoveStop)
      .Operation("ChangeHorStop", &EnemyMove::ChangeHorStop)
      .Operation("SetInstruction", &EnemyMove::SetInstruction)
      .Operation("SetMoveVer", &EnemyMove::SetMoveVer)
      .Operation("SetMoveSpeed", &EnemyMove::SetMoveSpeed);
}

}  // namespace bh
