/*
 * Brings an enemy in through an appearance animation during which its acting components are
 * disabled. StartSummonAnime turns them off and StartUpEnemy turns them on again, both through
 * SetActing, so the two always switch the same set.
 */
#include "enemies/chasers/SummonedEnemy.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "enemies/SightRay.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "player/ComponentLink.h"

namespace bh {

void SummonedEnemy::SetActing(bool on) {
  GameObject& g = gameObject();
  // An enemy need not carry all of these; a null entry is skipped below. The Animator is left out
  // because it has to play the appearance.
  Component* parts[] = {g.GetComponent<EnemyMove>(), g.GetComponent<EnemyAttack>(), g.GetComponent<EnemyDestroy>(),
                        g.GetComponent<EnemyFlipAnime>(), link::On(&g, "BigBoyShot")};
  for (Component* c : parts)
    if (c) c->SetEnabled(on);
}

void SummonedEnemy::StartSummonAnime(float direction) {
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->flipX = direction != 1.0f;
  if (auto* a = GetComponent<Animator>()) a->SetEnabled(true);
  sight::SetAnimBool(gameObject(), "SummonedEnemy", true);
  SetActing(false);
}

void SummonedEnemy::StartUpEnemy() {
  sight::SetAnimBool(gameObject(), "SummonedEnemy", false);
  SetActing(true);
}

void SummonedEnemy::Reflect(TypeBuilder<SummonedEnemy>& b) {
  b.Operation("StartSummonAnime", &SummonedEnemy::StartSummonAnime).Operation("StartUpEnemy", &SummonedEnemy::StartUpEnemy);
}

}  // namespace bh
