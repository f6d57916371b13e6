// A teleport runs in four steps (rise and vanish, move, arrive, release); the registry's
// stop may fall anywhere in it, so every wait is extended while that stop holds. An arena
// without fields would send the boss home every frame: it is treated as no arena at all.
#include "bosses/aura/LouisTeleport.h"

#include <glm/geometric.hpp>

#include "bosses/aura/LouisAreaField.h"
#include "bosses/aura/LouisFacing.h"
#include "bosses/aura/LouisTracking.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void LouisTeleport::Start() {
  anim_.Reset(GetComponent<Animator>());
  body_.Reset(GetComponent<Rigidbody2D>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  move_.Reset(GetComponent<EnemyMove>());
  attack_.Reset(GetComponent<EnemyAttack>());
  destroy_.Reset(GetComponent<EnemyDestroy>());
  tracking_.Reset(GetComponent<LouisTracking>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  if (!player_ && pc_) player_.Reset(pc_->gameObject().GetChild(1));
  if (!player_) Log::Warning("LouisTeleport on \"" + gameObject().Path() + "\": no player (child 1 of the stage root)");
  // The place where the boss stands at Start is the target of every return teleport, so it must be
  // stored before anything moves the boss.
  m_louisReturnPos = ToVec2(transform().position());
  // A list that is already filled is kept; only an empty one is gathered from the children of
  // "LouisArea".
  if (m_louisFieldList.empty()) {
    if (const GameObject* area = world().Find("LouisArea")) {
      for (const auto& child : area->children())
        if (auto* f = child->GetComponent<LouisAreaField>()) m_louisFieldList.emplace_back(f);
    }
  }
  // Saved for OnDisable, which may cut a teleport short while its own constraints are in force.
  if (const Rigidbody2D* rb = body_.get()) constraints_ = rb->constraints();
}

bool LouisTeleport::TimeStop() const { return pc_ && pc_->IsTimeStop(); }

bool LouisTeleport::InCombat() const {
  const LouisTracking* t = tracking_.get();
  return t && t->combat();
}

bool LouisTeleport::InArena() const {
  bool any = false;
  for (const Ref<LouisAreaField>& r : m_louisFieldList) {
    if (const LouisAreaField* f = r.get()) {
      any = true;
      if (f->inLouis()) return true;
    }
  }
  // Reached when no live field contains the boss. With at least one live field that means outside;
  // with none, the answer is true and no return teleport starts.
  return !any;
}

void LouisTeleport::Update() {
  Animator* a = anim_.get();
  // Disabling the animator freezes the current clip along with the sequence's steps, and returning
  // here also keeps the attack timer from advancing.
  if (m_teleportStop) {
    if (a) a->SetEnabled(false);
    return;
  }
  if (a) a->SetEnabled(true);
  if (!warnedNoArena_ && m_louisFieldList.empty()) {
    warnedNoArena_ = true;
    Log::Warning("LouisTeleport on \"" + gameObject().Path() + "\": no \"LouisArea\" fields; no return teleports");
  }
  const bool inArena = InArena();
  if (inArena || m_isTeleporting) {
    teleportStartTime += world().time().deltaTime;
    // The timer is not reset when a condition fails, so once past `maxTime` the attack teleport
    // starts in the first frame that finds the boss idle with the player near or combat begun.
    if (m_isTeleporting || teleportStartTime <= maxTime || TimeStop() || !a || !a->IsInState("Idle")) return;
    const GameObject* p = player_.get();
    // The distance covers both axes: a player 6 across and 8 up is 10 away and counts as near with
    // the default 12, while exactly 12 does not.
    const bool near =
        p && glm::length(ToVec2(p->transform().position()) - ToVec2(transform().position())) < m_upDownDetectDistance;
    if (InCombat() || near) StartTeleport(eTeleportType::ATTACK);
    return;
  }
  StartTeleport(eTeleportType::RETURN);
}

void LouisTeleport::StartTeleport(eTeleportType type) {
  // Kept in a member because the sequence reads the type only after the vanishing wait.
  m_currentTeleportType = type;
  StartSequence(Teleport());
}

void LouisTeleport::SetHolds(bool hor, bool attack, bool destroy) {
  if (EnemyMove* m = move_.get()) m->horStop = hor;
  if (EnemyAttack* e = attack_.get()) e->attackStop = attack;
  if (EnemyDestroy* d = destroy_.get()) d->stopDestroy = destroy;
}

// The stop is tested only after the full wait, so one that comes and goes within it adds nothing.
// If a 1.4 second wait ends under a stop lifted at 1.55, the checks at 1.4 and 1.5 fail and the
// sequence goes on at about 1.6.
Sequence LouisTeleport::HeldWait(float seconds) {
  co_await WaitSeconds{seconds};
  while (m_teleportStop) co_await WaitSeconds{STOP_POLL};
}

// Without a stop the steps take 1.4 + 1.0 + 0.7 = 3.1 seconds. The flag set first keeps Update
// from starting another teleport until the last line clears it.
Sequence LouisTeleport::Teleport() {
  m_isTeleporting = true;
  SetHolds(true, true, true);
  if (Animator* a = anim_.get()) {
    a->SetBool("isTeleportation", true);
    a->Play("StartTeleportation");
  }
  Vec3 up = transform().position();
  up.y += RISE;
  transform().SetPosition(up);
  // Without the cleared velocity and the frozen y axis the body could drift or fall from the
  // raised position during the clip.
  if (Rigidbody2D* rb = body_.get()) {
    rb->SetVelocity({0, 0});
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
  }
  co_await HeldWait(START_TIME);

  // Hidden before the move, so the jump to the new position is not seen.
  if (SpriteRenderer* s = sprite_.get()) s->SetEnabled(false);
  if (m_currentTeleportType == eTeleportType::RETURN) ReturnTeleport();
  else AttackTeleport();
  if (Animator* a = anim_.get()) a->SetBool("isTeleportation", false);
  co_await HeldWait(AWAY_TIME);

  if (SpriteRenderer* s = sprite_.get()) s->SetEnabled(true);
  if (Animator* a = anim_.get()) a->SetBool("isEndTeleportation", true);
  if (Rigidbody2D* rb = body_.get()) rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  // Attacks are released on arrival, about 2.4 seconds in; walking and destruction stay held until
  // the arriving clip is over.
  if (EnemyAttack* e = attack_.get()) e->attackStop = false;
  co_await HeldWait(END_TIME);

  if (EnemyMove* m = move_.get()) m->horStop = false;
  if (EnemyDestroy* d = destroy_.get()) d->stopDestroy = false;
  if (Animator* a = anim_.get()) {
    a->SetBool("isTeleportation", false);
    a->SetBool("isEndTeleportation", false);
  }
  // Update has been adding to the timer during the teleport, so the reset at the end makes the
  // next interval count from the arrival.
  teleportStartTime = 0.0f;
  if (const GameObject* p = player_.get())
    louis::Face(gameObject(), transform().position().x < p->transform().position().x);
  m_isTeleporting = false;
}

void LouisTeleport::AttackTeleport() {
  const GameObject* p = player_.get();
  if (!p) return;
  const float r = world().random().Range(-1.0f, 1.0f);
  const Vec3 at = p->transform().position();
  // One draw picks both offsets, a quarter of the range each: below -0.5 is left and above, up to
  // 0 right and above, up to 0.5 left and level, the rest right and level. A draw of -0.7 gives
  // (-2, +7), and 0.2 gives (-2, 0).
  const float dx = (r < -0.5f || (r >= 0.0f && r < 0.5f)) ? -2.0f : 2.0f;
  const float dy = r < 0.0f ? 7.0f : 0.0f;
  transform().SetPosition({at.x + dx, at.y + dy, 0.0f});
}

void LouisTeleport::ReturnTeleport() { transform().SetPosition({m_louisReturnPos.x, m_louisReturnPos.y, 0.0f}); }

// Switched off (the boss fell): a teleport under way stops where it is, visible.
void LouisTeleport::OnDisable() {
  StopAllSequences();
  if (SpriteRenderer* s = sprite_.get()) s->SetEnabled(true);
  // Must come before the flag is cleared, since only an interrupted teleport needs its constraints
  // undone.
  if (Rigidbody2D* rb = body_.get(); rb && m_isTeleporting) rb->SetConstraints(constraints_);
  m_isTeleporting = false;
}

void LouisTeleport::Reflect(TypeBuilder<LouisTeleport>& b) {
  b.Field("m_upDownDetectDistance", &LouisTeleport::m_upDownDetectDistance)
      .Field("maxTime", &LouisTeleport::maxTime)
      .Field("m_louisFieldList", &LouisTeleport::m_louisFieldList)
      .Field("m_louisReturnPos", &LouisTeleport::m_louisReturnPos)
      .Field("teleportStartTime", &LouisTeleport::teleportStartTime)
      .Field("m_teleportStop", &LouisTeleport::m_teleportStop)
      .Field("m_isTeleporting", &LouisTeleport::m_isTeleporting)
      .Field("m_currentTeleportType", &LouisTeleport::m_currentTeleportType)
      .Operation("AttackTeleport", &LouisTeleport::AttackTeleport)
      .Operation("ReturnTeleport", &LouisTeleport::ReturnTeleport);
}

}  // namespace bh
