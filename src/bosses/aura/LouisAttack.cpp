/*
 * Times, draws and ends the aura boss's sword attacks. Update first brings the hit shapes in line
 * with the animator, then, unless something blocks the boss, lets the delay run and casts a ray
 * ahead; a hit draws a type, passes its number and damage on, and starts the animation.
 * attackStart then holds further attacks back until StopAttack clears it and restarts the delay.
 * nowAttackType ties together the animator state, the damage and the shape, so their orders must
 * match.
 */
#include "bosses/aura/LouisAttack.h"

#include <algorithm>
#include <cmath>

#include "bosses/aura/LouisAura.h"
#include "bosses/aura/LouisFacing.h"
#include "bosses/aura/LouisGuard.h"
#include "bosses/aura/LouisTracking.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

namespace {
// Indexed by AttackType, so the order has to follow the enum; the names must match the animator's
// states, or the shape of that attack never goes live.
constexpr const char* ATTACK_STATES[] = {"SlashHor", "SlashVer", "ThrowSword"};
}  // namespace

void LouisAttack::Start() {
  GameObject* boss = gameObject().parent();
  if (!boss) {
    Log::Error("LouisAttack on \"" + gameObject().Path() + "\": not on a child of the boss");
    return;
  }
  // References that are already set are kept, and only the empty ones are looked up on the boss.
  if (!m_louisGuard) m_louisGuard.Reset(boss->GetComponent<LouisGuard>());
  if (!m_louisAura) m_louisAura.Reset(boss->GetComponent<LouisAura>());
  if (!m_enemyMove) m_enemyMove.Reset(boss->GetComponent<EnemyMove>());
  if (!m_enemyDestroy) m_enemyDestroy.Reset(boss->GetComponent<EnemyDestroy>());
  if (!m_animator) m_animator.Reset(boss->GetComponent<Animator>());
  if (!m_louisTracking) m_louisTracking.Reset(boss->GetComponent<LouisTracking>());
  enemyAttack_.Reset(boss->GetComponent<EnemyAttack>());
  pc_.Reset(PlayerCondition::OfPiece(*boss));
  // The thrown sword's resting place is read before anything moves it, because SwordShapes
  // measures every flight from here.
  if (m_swordColliders.size() > 2) {
    if (const BoxCollider2D* sword = m_swordColliders[2].get()) throwStart_ = sword->transform().localPosition();
  }
  for (const Ref<BoxCollider2D>& c : m_swordColliders)
    if (BoxCollider2D* shape = c.get()) ShowShape(*shape, false);
}

bool LouisAttack::Blocked() const {
  const EnemyDestroy* d = m_enemyDestroy.get();
  const LouisTracking* t = m_louisTracking.get();
  const LouisGuard* g = m_louisGuard.get();
  const LouisAura* a = m_louisAura.get();
  const EnemyAttack* e = enemyAttack_.get();
  // A missing LouisTracking blocks attacking altogether, as combat cannot be confirmed without it.
  // The other parts are optional: when one is absent, its condition is skipped.
  return (d && d->startDestroy) || !t || !t->combat() || (g && g->GetLouisStartGuard()) ||
         (a && a->GetLouisHasAura()) || (e && e->attackStop) || (pc_ && pc_->IsTimeStop());
}

void LouisAttack::Update() {
  // Has to come before the Blocked check, or a guard or aura that interrupts an attack would leave
  // its shape live.
  SwordShapes();
  if (Blocked()) return;
  // Blocked frames return above, so the delay stands still during a guard, the aura or a time
  // stop.
  attackTime += world().time().deltaTime;
  if (attackTime < m_attackDelayTime || attackStart) return;
  const Vec2 dir{louis::FacingSign(gameObject()), 0.0f};
  // A miss does not reset the timer: with a delay of 1 s and something first coming into view
  // after 3 s, the attack starts in that same frame.
  if (!Physics2D::Raycast(ToVec2(transform().position()), dir, viewLength, m_searchMask)) return;
  // The order matters: the type is drawn first because the next call reads it for the number and
  // the damage, and "isAttack" is set last, when the animator already has the right number.
  ChangeAttackType();
  ChangeAttackCollider();
  AttackPlayer();
}

void LouisAttack::ShowShape(BoxCollider2D& shape, bool on) {
  if (shape.enabled() != on) shape.SetEnabled(on);
  if (SpriteRenderer* sr = shape.gameObject().GetComponent<SpriteRenderer>(); sr && sr->enabled() != on) sr->SetEnabled(on);
}

// A guard, the aura or a teleport can cut an attack animation short; the shape goes with it.
// The thrown sword flies out and back over its animation.
void LouisAttack::SwordShapes() {
  const Animator* anim = m_animator.get();
  const int live = static_cast<int>(nowAttackType);
  for (int i = 0; i < static_cast<int>(m_swordColliders.size()); ++i) {
    BoxCollider2D* shape = m_swordColliders[static_cast<std::size_t>(i)].get();
    if (!shape) continue;
    // attackStart alone is not enough, since the animator may not have entered the attack's state
    // yet or may have been thrown out of it. The i < 3 test keeps extra list entries from reading
    // past ATTACK_STATES.
    const bool on = attackStart && i == live && i < 3 && anim && anim->enabled() && anim->IsInState(ATTACK_STATES[i]);
    ShowShape(*shape, on);
    if (i == static_cast<int>(AttackType::throwSword)) {
      // The clamp stops a clip time above 1 from carrying the sword behind its start; when the
      // attack is not live, 0 puts it back at rest.
      const float t = on ? std::clamp(anim->normalizedTime(), 0.0f, 1.0f) : 0.0f;
      // Half a sine wave takes the sword out and back: with a reach of 5 the shift is 0 at the
      // start, about 3.5 at a quarter, 5 halfway and 0 again at the end.
      const Vec3 at = throwStart_ + Vec3(m_throwReach * std::sin(Mathf::PI * t), 0, 0);
      if (shape->transform().localPosition() != at) shape->transform().SetLocalPosition(at);
    }
  }
}

void LouisAttack::OnDisable() {
  // Switched off directly, because SwordShapes would keep a shape live while attackStart and its
  // animation state still hold.
  for (const Ref<BoxCollider2D>& c : m_swordColliders)
    if (BoxCollider2D* shape = c.get()) ShowShape(*shape, false);
}

void LouisAttack::ChangeAttackType() {
  // typeNum serves as the upper bound and must stay last in the enum; the draw is meant to give 0,
  // 1 or 2.
  nowAttackType = static_cast<AttackType>(world().random().Range(0, static_cast<int>(AttackType::typeNum)));
}

void LouisAttack::ChangeAttackCollider() {
  if (Animator* a = m_animator.get()) a->SetInteger("AttackType", static_cast<int>(nowAttackType));
  if (EnemyAttack* e = enemyAttack_.get()) {
    switch (nowAttackType) {
      case AttackType::slashHor: e->damagePower = m_attackDamage.horizontalSlash; break;
      case AttackType::slashVer: e->damagePower = m_attackDamage.verticalSlash; break;
      default: e->damagePower = m_attackDamage.throwSword; break;
    }
  }
}

void LouisAttack::AttackPlayer() {
  // Horizontal movement is held for the length of the attack; StopAttack releases it.
  if (EnemyMove* m = m_enemyMove.get()) m->horStop = true;
  if (Animator* a = m_animator.get()) a->SetBool("isAttack", true);
  attackStart = true;
}

void LouisAttack::StopAttack() {
  // Cleared before the SwordShapes call at the end, which therefore hides the shape and returns
  // the thrown sword at once instead of at the next Update.
  attackStart = false;
  if (EnemyMove* m = m_enemyMove.get()) m->horStop = false;
  if (Animator* a = m_animator.get()) a->SetBool("isAttack", false);
  // The timer also ran during the attack, so it is zeroed here to count the delay from the
  // attack's end.
  attackTime = 0.0f;
  SwordShapes();
}

void LouisAttack::Reflect(TypeBuilder<LouisAttack>& b) {
  b.Field("m_searchMask", &LouisAttack::m_searchMask)
      .Field("m_attackDelayTime", &LouisAttack::m_attackDelayTime)
      .Field("viewLength", &LouisAttack::viewLength)
      .Field("attackStart", &LouisAttack::attackStart)
      .Field("attackTime", &LouisAttack::attackTime)
      .Field("nowAttackType", &LouisAttack::nowAttackType)
      .Field("m_attackDamage", &LouisAttack::m_attackDamage)
      .Field("m_swordColliders", &LouisAttack::m_swordColliders)
      .Field("m_throwReach", &LouisAttack::m_throwReach)
      .Field("m_louisGuard", &LouisAttack::m_louisGuard)
      .Field("m_louisAura", &LouisAttack::m_louisAura)
      .Field("m_enemyMove", &LouisAttack::m_enemyMove)
      .Field("m_enemyDestroy", &LouisAttack::m_enemyDestroy)
      .Field("m_animator", &LouisAttack::m_animator)
      .Field("m_louisTracking", &LouisAttack::m_louisTracking)
      .Operation("ChangeAttackType", &LouisAttack::ChangeAttackType)
      .Operation("ChangeAttackCollider", &LouisAttack::ChangeAttackCollider)
      .Operation("AttackPlayer", &LouisAttack::AttackPlayer)
      .Operation("StopAttack", &LouisAttack::StopAttack);
}

}  // namespace bh
