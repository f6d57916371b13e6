// Per frame, in order: find the player; count the delay (also during a time stop, so an
// attack may start on the first frame after one); before combat, look along the facing;
// in combat, the one jump towards a player above, the time stop, the running attack, and
// otherwise the delay, the walk and the next start.
#include "bosses/BossAttackController.h"

#include <cmath>

#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

namespace {
// World units the player must be above the boss, by transform position, before the jump is
// allowed.
constexpr float JUMP_HEIGHT = 0.4f;
// Gravity scale set again on each combat frame outside a time stop, which undoes the 0 set during
// one.
constexpr float COMBAT_GRAVITY = 3.0f;
}  // namespace

void BossAttackController::Start() {
  if (GameObject* b = boss()) body_.Reset(b->GetComponent<Rigidbody2D>());
  RandomChangeAttackType();
  for (const Ref<BossAttack>& a : m_attackList) {
    if (BossAttack* atk = a.get()) {
      // The listener holds a Ref and checks it before use. A finished attack restarts the delay
      // from 0 and draws the next attack at once, so the delay that follows is that of the newly
      // drawn attack.
      atk->onFinishAttack.push_back([self = Ref<BossAttackController>(this)] {
        if (BossAttackController* c = self.get()) {
          c->m_attackDelayTimer = 0.0f;
          c->RandomChangeAttackType();
        }
      });
    }
  }
  if (!pc) pc.Reset(PlayerCondition::On(gameObject().Ancestor(3)));
  if (!pc) Log::Warning("BossAttackController on \"" + gameObject().Path() + "\": no PlayerCondition on the stage root");
}

// Draws by weight: each attack puts its type in the pool as many times as its weight. PUNCH with
// weight 1 and KICK with weight 3 give four entries, three of them KICK. A weight of 0 or less
// adds nothing.
BossAttackController::eAttackType BossAttackController::GetRandomAttackType(const std::vector<Ref<BossAttack>>& list) {
  std::vector<eAttackType> pool;
  for (const Ref<BossAttack>& a : list) {
    if (const BossAttack* atk = a.get())
      for (int i = 0; i < atk->weight(); ++i) pool.push_back(atk->attackType());
  }
  if (pool.empty()) {
    Log::Error("BossAttackController on \"" + gameObject().Path() + "\": no attack with a weight to draw from");
    return eAttackType::NONE;
  }
  // The empty pool has returned above, so the upper bound is at least 1.
  return pool[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(pool.size())))];
}

// The first entry of a type wins. If two entries share a type, both add weight to the draw but the
// earlier one is chosen.
int BossAttackController::GetAttackTypeIndex(eAttackType type) const {
  for (std::size_t i = 0; i < m_attackList.size(); ++i) {
    if (const BossAttack* a = m_attackList[i].get(); a && a->attackType() == type) return static_cast<int>(i);
  }
  return -1;
}

int BossAttackController::GetRandomAttackIndex(eAttackType excludeAttackType) {
  std::vector<Ref<BossAttack>> copy = m_attackList;
  for (auto it = copy.begin(); it != copy.end(); ++it) {
    if (const BossAttack* a = it->get(); a && a->attackType() == excludeAttackType) {
      copy.erase(it);
      break;
    }
  }
  // The type is looked up in the full list because positions shift in the shortened copy. With
  // PUNCH, KICK, SHOT and PUNCH excluded, SHOT is at 1 in the copy but at 2 in m_attackList.
  return GetAttackTypeIndex(GetRandomAttackType(copy));
}

void BossAttackController::RandomChangeAttackType() { m_currentAttackIndex = GetAttackTypeIndex(GetRandomAttackType(m_attackList)); }

BossAttack* BossAttackController::currentAttack() const {
  // An index of -1, left by a draw that found nothing, gives null here. The delay then counts as 0
  // and the range test fails, so the boss can walk but starts no attack.
  if (m_currentAttackIndex < 0 || m_currentAttackIndex >= static_cast<int>(m_attackList.size())) return nullptr;
  return m_attackList[static_cast<std::size_t>(m_currentAttackIndex)].get();
}

float BossAttackController::currentAttackDelay() const {
  const BossAttack* a = currentAttack();
  return a ? a->attackDelay() : 0.0f;
}

bool BossAttackController::IsInAttackRange() const {
  if (!m_playerObj) return false;
  const BossAttack* a = currentAttack();
  return a && a->isInAttackRange();
}

void BossAttackController::SetVelocity(const Vec2& v) {
  if (Rigidbody2D* rb = body_.get()) rb->SetVelocity(v);
}

void BossAttackController::SetGravity(float g) {
  if (Rigidbody2D* rb = body_.get()) rb->SetGravityScale(g);
}

void BossAttackController::Sight() {
  GameObject* b = boss();
  if (!b) return;
  const SpriteRenderer* sr = m_sprite.get();
  const float sign = sr && sr->flipX ? -1.0f : 1.0f;
  const EnemyMove* move = m_enemyMove.get();
  // With moveVer set the same sign points the ray up or down: flipX looks down, otherwise up.
  const Vec2 dir = move && move->moveVer ? Vec2{0, sign} : Vec2{sign, 0};
  const GameObject* origin = m_rayPoint ? m_rayPoint.get() : b;
  const RaycastHit2D hit = Physics2D::Raycast(ToVec2(origin->transform().position()), dir, m_trackingDistance, m_searchMask);
  if (!hit || hit.collider->gameObject().layer() != PLAYER_LAYER_NUM) return;
  // From here on this class moves and flips the boss itself, so both components are switched off
  // before isCombat is set. Once that flag is set, Update no longer calls Sight.
  if (EnemyMove* m = m_enemyMove.get()) m->SetEnabled(false);
  if (EnemyFlipAnime* f = m_flipAnim.get()) f->SetEnabled(false);
  SetVelocity({0, 0});
  if (Animator* a = m_animator.get()) a->SetBool("isCombat", true);
}

void BossAttackController::WalkTowardsPlayer() {
  GameObject* b = boss();
  GameObject* p = m_playerObj.get();
  if (!b || !p) return;
  // Scaled by frame time: a speed of 2 with a frame of 0.02 seconds moves the boss 0.04 units.
  const float step = m_trackingSpeed * world().time().deltaTime;
  Vec3 pos = b->transform().position();
  const bool left = p->transform().position().x < pos.x;
  if (SpriteRenderer* sr = m_sprite.get()) sr->flipX = left;
  pos.x += left ? -step : step;
  pos.z = 0.0f;
  b->transform().SetPosition(pos);
}

void BossAttackController::Update() {
  // Looked up again each frame until a player is found; the delay does not count before that.
  if (!m_playerObj) m_playerObj.Reset(world().FindWithTag("Player"));
  GameObject* player = m_playerObj.get();
  if (!player) return;
  m_attackDelayTimer += world().time().deltaTime;

  Animator* anim = m_animator.get();
  if (!anim || !anim->GetBool("isCombat")) {
    Sight();
    return;
  }
  GameObject* b = boss();
  if (!b) return;
  // Without a PlayerCondition, time never counts as stopped.
  const bool timeStop = pc && pc->IsTimeStop();
  if (player->transform().position().y - b->transform().position().y > JUMP_HEIGHT && !timeStop && AttackJump &&
      !JumpEnter) {
    if (Rigidbody2D* rb = body_.get()) rb->AddForce({0, JumpPower});
    // Allows one push per attack: the flag holds until the attack ends or a frame passes with none
    // running.
    JumpEnter = true;
  }
  // Returning before the attack branch leaves a pending AttackCancel in place until time runs
  // again.
  if (timeStop) {
    SetGravity(0.0f);
    return;
  }
  BossAttack* attack = currentAttack();
  if (anim->GetBool("isNowAttack")) {
    // Horizontal speed is kept so a moving attack carries on; vertical speed is cleared each
    // frame.
    if (Rigidbody2D* rb = body_.get()) rb->SetVelocity({rb->velocity().x, 0.0f});
    SetGravity(COMBAT_GRAVITY);
    // These two kinds continue when the player is out of range. Another attack with a range of 1.5
    // ends once the player is 1.6 away.
    const bool runs = attack && (attack->attackType() == eAttackType::CHARGE || attack->attackType() == eAttackType::JUMP_KICK);
    if ((!IsInAttackRange() && !runs) || AttackCancel) {
      // No finish event is raised on this path, so the delay timer is not reset and the same
      // attack stays current.
      if (attack) attack->AttackEnd();
      AttackCancel = false;
      AttackJump = false;
      JumpEnter = false;
    }
    return;
  }
  SetGravity(COMBAT_GRAVITY);
  // The comparison is strict. After a reset, with a delay of 2 and frames of 0.5 seconds, the
  // fourth frame reads 2.0 and still waits, and the fifth passes with 2.5.
  if (m_attackDelayTimer > currentAttackDelay()) {
    anim->SetBool("isAttackDelay", false);
    if (IsInAttackRange()) {
      if (attack) attack->AttackStart();
    } else {
      WalkTowardsPlayer();
      // The walk sets the position directly, so velocity is cleared to keep leftover motion from
      // adding to it.
      SetVelocity({0, 0});
    }
  } else {
    // During the delay the boss walks only while the animator is in its Run state.
    if (anim->IsInState("Run")) WalkTowardsPlayer();
    SetVelocity({0, 0});
    anim->SetBool("isAttackDelay", true);
  }
  // Cleared on each combat frame with no attack running, so an old jump permission does not carry
  // into the next attack.
  AttackJump = false;
  JumpEnter = false;
}

void BossAttackController::Reflect(TypeBuilder<BossAttackController>& b) {
  b.Field("m_searchMask", &BossAttackController::m_searchMask)
      .Field("m_enemyMove", &BossAttackController::m_enemyMove)
      .Field("m_flipAnim", &BossAttackController::m_flipAnim)
      .Field("m_sprite", &BossAttackController::m_sprite)
      .Field("m_animator", &BossAttackController::m_animator)
      .Field("m_rayPoint", &BossAttackController::m_rayPoint)
      .Field("m_trackingDistance", &BossAttackController::m_trackingDistance)
      .Field("m_trackingSpeed", &BossAttackController::m_trackingSpeed)
      .Field("m_attackList", &BossAttackController::m_attackList)
      .Field("pc", &BossAttackController::pc)
      .Field("AttackCancel", &BossAttackController::AttackCancel)
      .Field("AttackJump", &BossAttackController::AttackJump)
      .Field("JumpEnter", &BossAttackController::JumpEnter)
      .Field("JumpPower", &BossAttackController::JumpPower)
      .Field("m_attackDelayTimer", &BossAttackController::m_attackDelayTimer)
      .Field("m_playerObj", &BossAttackController::m_playerObj)
      .Field("m_currentAttackIndex", &BossAttackController::m_currentAttackIndex);
}

}  // namespace bh
