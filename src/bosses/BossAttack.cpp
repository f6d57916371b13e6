/*
 * Carries one boss attack from start to finish. AttackStart turns the sprite to the player and
 * sets the animator's isNowAttack flag; EnableAttackCollision(true) then opens the hitting phase,
 * and EnableAttackCollision(false) closes it, raises the finish event and ends the attack.
 * AttackEnd alone only clears the flag, so an attack cut short that way tells no listener.
 */
#include "bosses/BossAttack.h"

#include "bosses/BossAttackFields.h"

#include <cmath>

#include "bosses/BossAttackController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void BossAttack::Awake() {
  if (BoxCollider2D* c = m_attackCollider.get()) c->SetEnabled(false);
}

void BossAttack::Start() {
  // Tries the ancestors from level 2 to level 5 and stops at the first that yields a
  // PlayerCondition, so the nearest one wins.
  for (int level = 2; level <= 5 && !pc_; ++level) pc_.Reset(PlayerCondition::On(gameObject().Ancestor(level)));
  if (!pc_) Log::Warning("BossAttack on \"" + gameObject().Path() + "\": no PlayerCondition among its ancestors");
  if (!m_attackController) Log::Error("BossAttack on \"" + gameObject().Path() + "\": no attack controller set");
}

GameObject* BossAttack::boss() const { return gameObject().parent(); }

Vec3 BossAttack::bossPosition() const {
  const GameObject* b = boss();
  return b ? b->transform().position() : transform().position();
}

GameObject* BossAttack::player() const {
  if (const PlayerCondition* pc = pc_.get()) {
    // A stage root without a child 1 falls through to the controller's player.
    if (GameObject* p = pc->gameObject().GetChild(1)) return p;
  }
  if (const BossAttackController* c = m_attackController.get()) return c->m_playerObj.get();
  return nullptr;
}

bool BossAttack::mirrored() const {
  const SpriteRenderer* sr = m_spriteRenderer.get();
  return sr && sr->flipX;
}

void BossAttack::SetMirrored(bool m) {
  if (SpriteRenderer* sr = m_spriteRenderer.get()) sr->flipX = m;
}

bool BossAttack::isInAttackRange() const {
  const GameObject* p = player();
  if (!p) return false;
  return std::fabs(p->transform().position().x - bossPosition().x) < m_maxAttackRange;
}

void BossAttack::AttackStart() {
  if (const GameObject* p = player()) {
    const float px = p->transform().position().x, bx = bossPosition().x;
    // With equal x neither branch runs, and the boss keeps its facing.
    if (px > bx) SetMirrored(false);
    else if (px < bx) SetMirrored(true);
  }
  if (Animator* a = m_animator.get()) a->SetBool("isNowAttack", true);
}

void BossAttack::AttackEnd() {
  if (Animator* a = m_animator.get()) a->SetBool("isNowAttack", false);
}

void BossAttack::SetAttackTypeParam() {
  if (Animator* a = m_animator.get()) a->SetInteger("attackType", static_cast<int>(m_attackType));
}

void BossAttack::PlayAttackSound() {
  if (m_attackSound.empty()) return;
  if (AudioSource* s = m_audioSource.get()) s->PlayOneShot(m_attackSound);
}

void BossAttack::LoadSound(const char* path) {
  if (m_attackSound.empty()) m_attackSound.path = path;
}

void BossAttack::EnableAttackCollision(bool enable) {
  BoxCollider2D* shape = m_attackCollider.get();
  if (!shape) return;
  if (enable) {
    const Vec2 off = shape->offset();
    // The box must lie on the side the sprite faces, so its x offset is negated only when its sign
    // disagrees. An offset of 0.5 becomes -0.5 when mirrored, and a repeated call leaves it there.
    if ((mirrored() && off.x > 0.0f) || (!mirrored() && off.x < 0.0f)) shape->SetOffset({-off.x, off.y});
    shape->SetEnabled(true);
    PlayAttackSound();
  } else {
    shape->SetEnabled(false);
    // Listeners run while isNowAttack is still set. The controller's listener may already have
    // drawn another attack by the time AttackEnd runs on this one.
    RaiseFinishAttack();
    AttackEnd();
  }
}

void BossAttack::RaiseFinishAttack() {
  // A copy: a listener may change the list.
  const auto listeners = onFinishAttack;
  for (const auto& f : listeners)
    if (f) f();
}

void BossAttack::Reflect(TypeBuilder<BossAttack>& b) { ReflectBase(b); }

}  // namespace bh
