/*
 * Gives the one list of fields that the attack kinds share. It is a template defined in a header,
 * so a source file whose Reflect calls ReflectBase has to include it; each kind passes its own
 * builder and then adds its own fields.
 */
#pragma once
// The base fields of every attack kind, for the kinds' reflection tables.
#include "bosses/BossAttack.h"
#include "bosses/BossAttackController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

// B is the builder of the concrete kind, so it has to accept pointers to members of the base class
// BossAttack.
template <class B>
void BossAttack::ReflectBase(B& b) {
  b.Field("m_attackController", &BossAttack::m_attackController)
      .Field("m_animator", &BossAttack::m_animator)
      .Field("m_spriteRenderer", &BossAttack::m_spriteRenderer)
      .Field("m_audioSource", &BossAttack::m_audioSource)
      .Field("m_attackCollider", &BossAttack::m_attackCollider)
      .Field("m_attackDamage", &BossAttack::m_attackDamage)
      .Field("m_minAttackRange", &BossAttack::m_minAttackRange)
      .Field("m_maxAttackRange", &BossAttack::m_maxAttackRange)
      .Field("m_attackDelay", &BossAttack::m_attackDelay)
      .Field("m_attackWeight", &BossAttack::m_attackWeight)
      .Field("m_attackType", &BossAttack::m_attackType)
      .Field("m_attackSound", &BossAttack::m_attackSound);
}

}  // namespace bh
