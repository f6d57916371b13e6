#pragma once
// Private to the shooters' .cpp files: the types their reflected references name, complete,
// for the Reflect tables defined there.
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
