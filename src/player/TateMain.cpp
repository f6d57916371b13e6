/*
 * Carries the player through aiming, flight, clinging, damage, death and goal. Each transition
 * changes the flags in PlayerCondition together with animator bools, gravity and after-image, so
 * that they agree. Knobs call the transitions, Update forces some when energy or invincibility
 * runs out, and the physics callbacks turn contacts into damage to the player or hits reported to
 * enemies. RocketReady has to come before RocketStart, which ignores calls made without it.
 */
#include "player/TateMain.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/ComponentLink.h"
#include "player/KnockBack.h"
#include "player/PlayerCollisionDetection_Tate.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "enemies/EnemyStatus.h"
#include "stage/SoundManager.h"
#include "stage/gimmicks/StageTrap.h"

namespace bh {

namespace {
constexpr float HIT_INVINCIBLE_SECONDS = 2.0f;
// A share of Jump, used as the sideways force of a trap.
constexpr float TRAP_PUSH = 0.25f;
}  // namespace

void TateMain::Awake() {
  rb_.Reset(GetComponent<Rigidbody2D>());
  anim_.Reset(GetComponent<Animator>());
  rocket_.Reset(GetComponent<RocketAction_Tate>());
  det_.Reset(GetComponent<PlayerCollisionDetection_Tate>());
  root_.Reset(gameObject().parent());
  if (root_) pc_.Reset(root_->GetComponent<PlayerCondition>());
  if (!pc_) Log::Error("TateMain: no PlayerCondition on the parent object");
  SetAfterImage(false);
  SetGravity(grav);
}

PlayerCondition* TateMain::condition() const { return pc_.get(); }

void TateMain::SetBool(const char* name, bool v) {
  if (Animator* a = anim_.get()) a->SetBool(name, v);
}

void TateMain::PlaySound(void (SoundManager::*op)()) {
  if (SoundManager* sound = root_ ? root_->GetComponent<SoundManager>() : nullptr) (sound->*op)();
}

void TateMain::SetAfterImage(bool on) {
  if (Component* c = link::On(&gameObject(), "AfterImageEffect")) c->SetEnabled(on);
}

// This is the gravity of the 2D physics as a whole, not of this body. RocketReady sets it to zero,
// so the ways out of aiming and flight have to put grav back.
void TateMain::SetGravity(float y) { Physics2D::SetGravity({0.0f, y}); }

void TateMain::SetVelocityZero() {
  if (Rigidbody2D* b = rb_.get()) b->SetVelocity({0, 0});
}

void TateMain::AddForce(const Vec2& f) {
  if (Rigidbody2D* b = rb_.get()) b->AddForce(f);
}

void TateMain::NomalJump() {
  PlayerCollisionDetection_Tate* d = det_.get();
  if (!d) return;
  // Refreshes the probes first, so downDet describes the present position; without ground below
  // there is no jump.
  d->Check();
  if (!d->downDet) return;
  AddForce({0, Jump});
  SetBool("Jump", true);
  PlaySound(&SoundManager::Jump);
}

void TateMain::EnforcementJump() {
  Log::Info("Jump");
  // Clearing the velocity makes the jump the same height whether the player was falling or rising;
  // there is no ground check here.
  SetVelocityZero();
  AddForce({0, Jump});
  SetBool("Jump", true);
}

void TateMain::DodgeEnter() {
  // Dropped before the guard, so a pending cling request is cleared even when the player is not
  // clinging.
  sticking = false;
  PlayerCondition* pc = pc_.get();
  if (!pc || !pc->isSticking) return;
  SetGravity(grav);
  pc->isRocket = false;
  pc->isSticking = false;
  pc->isRocketExit = true;
  SetBool("Sticking", false);
  // Undoes the Kinematic type set by Sticking; without this the body would not fall.
  if (Rigidbody2D* b = rb_.get()) b->SetBodyType(RigidbodyType2D::Dynamic);
  SetAfterImage(false);
}

void TateMain::RocketReady() {
  PlayerCondition* pc = pc_.get();
  if (!pc || pc->enegy < 1.0f) return;
  // Comes before the aim is set up because DodgeEnter restores gravity and sets isRocketExit, both
  // of which are overridden further down.
  if (sticking) DodgeEnter();
  if (pc->isRocket) return;
  SetBool("RocketReady", true);
  SetBool("Rocket", false);
  SetBool("Sticking", false);
  SetBool("Jump", false);
  SetBool("Damage", false);
  // Without gravity or speed the player hangs still while aiming, and gravity stays off into the
  // flight.
  SetGravity(0.0f);
  SetVelocityZero();
  pc->isRocketReady = true;
  pc->isRocketExit = false;
}

void TateMain::RocketStart() {
  PlayerCondition* pc = pc_.get();
  if (!pc || !pc->isRocketReady) return;
  SetBool("Rocket", true);
  pc->isRocket = true;
  SetAfterImage(true);
  pc->isRocketReady = false;
  if (RocketAction_Tate* r = rocket_.get()) r->TimeStart();
  PlaySound(&SoundManager::RocketStart);
}

void TateMain::RocketReadyCansel() {
  SetBool("RocketReady", false);
  SetGravity(grav);
  if (PlayerCondition* pc = pc_.get()) pc->isRocketReady = false;
}

void TateMain::RocketExit() {
  SetBool("Rocket", false);
  SetBool("RocketReady", false);
  PlayerCondition* pc = pc_.get();
  if (pc) pc->isRocket = false;
  SetAfterImage(false);
  // Leaves a mark for the next Ground call, which finishes the landing and clears it.
  if (pc) pc->isRocketExit = true;
  SetGravity(grav);
}

void TateMain::Sticking() {
  SetBool("Sticking", true);
  SetBool("Rocket", false);
  SetBool("RocketReady", false);
  SetGravity(grav);
  if (PlayerCondition* pc = pc_.get()) {
    pc->isSticking = true;
    pc->isRocket = false;
  }
  SetAfterImage(false);
  if (Rigidbody2D* b = rb_.get()) {
    // A kinematic body ignores gravity, so the player stays on the surface although grav was just
    // restored.
    b->SetBodyType(RigidbodyType2D::Kinematic);
    b->SetVelocity({0, 0});
  }
  if (Animator* a = anim_.get()) a->SetInteger("Arrow", arrow);
}

void TateMain::Damage() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  pc->invincible = HIT_INVINCIBLE_SECONDS;
  SetBool("Damage", true);
  DodgeEnter();
  PlaySound(&SoundManager::PlayerDamage);
  // Health is tested before it is lowered: a hit at 1 does not call Death, a hit at 0 does.
  if (pc->health <= 0) Death();
  pc->health -= 1;
}

void TateMain::Death() {
  SetBool("Death", true);
  PlaySound(&SoundManager::PlayerDead);
  if (PlayerCondition* pc = pc_.get()) {
    // Set ahead of GameDeath, so code run from there already sees the player as dead.
    pc->isDeath = true;
    pc->GameDeath();
  }
}

void TateMain::Goal() {
  SetBool("Goal", true);
  PlaySound(&SoundManager::ArriveGoal);
  SetGravity(0.0f);
  SetVelocityZero();
  isGoal_ = true;
  if (PlayerCondition* pc = pc_.get()) pc->GameSet();
}

void TateMain::Ground() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  SetBool("Jump", false);
  // The landing sound depends on isGround still being false, so a caller must update that flag
  // after this call, not before.
  if (!pc->isRocket && !pc->isGround) PlaySound(&SoundManager::Landing);
  // Damage sets invincible to exactly this value, so the damage pose survives a ground contact
  // until the timer has begun to run down.
  if (pc->invincible < HIT_INVINCIBLE_SECONDS) SetBool("Damage", false);
  if (pc->isRocketExit) {
    SetGravity(grav);
    pc->isRocketExit = false;
    SetBool("Jump", true);
  }
}

void TateMain::HitEffectActive(GameObject* enemy, const Vec2& position) {
  (void)enemy;
  PlayerCondition* pc = pc_.get();
  if (pc && !pc->hitEffect.empty()) world().Instantiate(pc->hitEffect, ToVec3(position));
  PlaySound(&SoundManager::Hit);
}

void TateMain::Update() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  if (pc->enegy < 1.0f) {
    if (pc->isRocketReady) RocketReadyCansel();
    if (pc->isRocket) RocketExit();
  }
  // A goal reached in the air waits for the ground, and isGoal_ lets Goal run from here only once.
  if (pc->isGoal && !isGoal_ && pc->isGround) Goal();
  // Looks for an enemy once each time invincibility ends, since one the player already overlaps
  // raises no new trigger enter. inv_ blocks further checks; if Damage follows, invincible is 2
  // again and the line below re-arms inv_ for the next expiry.
  if (pc->invincible <= 0 && !inv_) {
    inv_ = true;
    if (!pc->isRocket && !pc->isRocketReady && det_) {
      det_->Check();
      if (det_->detEnemy) {
        Damage();
        EnforcementJump();
      }
    }
  }
  if (pc->invincible > 0) inv_ = false;
  if (Animator* a = anim_.get()) {
    if (!pc->isPose) {
      // Remembers the last speed other than 0, so a pause can be undone: at 1.5, pausing sets 0,
      // and afterwards anisp_ is still 1.5 and is put back. The goal and death animations keep
      // playing through a pause.
      if (a->speed() != 0.0f) anisp_ = a->speed();
      a->SetSpeed(anisp_);
    } else if (!pc->isGoal && !pc->isDeath) {
      a->SetSpeed(0.0f);
    }
  }
}

void TateMain::OnTriggerEnter2D(Collider2D& other) {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  GameObject& obj = other.gameObject();
  // Worked out before Damage is called, because Damage itself starts the invincibility.
  const bool unprotected = pc->invincible <= 0 && pc->star <= 0;
  if (obj.CompareTag("Enemy")) {
    if (unprotected && !pc->isRocket && !pc->isRocketReady) {
      Damage();
      EnforcementJump();
      if (const KnockBack* kb = obj.GetComponent<KnockBack>()) {
        if (RocketAction_Tate* r = rocket_.get()) r->RocketCancel();
        // The sideways force has to follow EnforcementJump, which clears the velocity. A power of
        // 0.5 pushes with half of Jump.
        if (kb->isLeft) AddForce({-Jump * kb->power, 0});
        if (kb->isRight) AddForce({Jump * kb->power, 0});
      }
    }
  } else if (obj.CompareTag("Trap")) {
    StageTrap* trap = obj.GetComponent<StageTrap>();
    // Unlike enemies, an attacking trap also hurts a player who is aiming or flying.
    if (trap && unprotected && trap->isAttack) {
      if (RocketAction_Tate* r = rocket_.get()) r->RocketCancel();
      Damage();
      // Read after RocketCancel, so the jump and push are left out if the player is still flying
      // or aiming by then.
      if (!pc->isRocket && !pc->isRocketReady) {
        EnforcementJump();
        if (trap->isLeft) AddForce({-TRAP_PUSH * Jump, 0});
        if (trap->isRight) AddForce({TRAP_PUSH * Jump, 0});
      }
      if (trap->onlyOnce) trap->existing = true;
    }
  }
  // Neither invincibility nor the star helps here; isDeath keeps a second wall contact from
  // repeating the death.
  if (obj.CompareTag("DeathWall") && !pc->isDeath) {
    pc->health = 0;
    PlaySound(&SoundManager::PlayerDamage);
    Death();
  }
}

// Applies no damage itself: it leaves a flag and the rocket's current velocity in the enemy's
// status.
void TateMain::ReportHit(EnemyStatus& enemyStatus) {
  enemyStatus.callDamage = true;
  enemyStatus.direction = rocket_ ? rocket_->direction : Vec2{0, 0};
}

void TateMain::OnCollisionEnter2D(const Collision2D& c) {
  GameObject* other = c.gameObject();
  if (!other) return;
  Log::Info(other->tag());
  if (other->CompareTag("Enemy")) {
    // With no contact point, the effect appears at the enemy's own position.
    HitEffectActive(other, c.contacts.empty() ? ToVec2(other->transform().position()) : c.contacts.front().point);
    if (auto* status = other->GetComponent<EnemyStatus>()) ReportHit(*status);
    Log::Info("call");
    return;
  }
  Log::Info("再審判");
  if (!det_) return;
  det_->Check();
  // The object lacks the Enemy tag, but the probes may still touch an enemy, as when the collider
  // belongs to a child object; hence the second lookup on the parent. The return above keeps a
  // tagged enemy from being reported twice.
  if (!det_->detEnemy) return;
  EnemyStatus* status = other->GetComponent<EnemyStatus>();
  if (!status && other->parent()) status = other->parent()->GetComponent<EnemyStatus>();
  if (!status) return;
  ReportHit(*status);
  Log::Info("call2");
}

// Adds the private latches and the remembered animator speed, which Reflect does not list.
void TateMain::DumpExtra(nlohmann::json& out) const {
  out["isGoal"] = isGoal_;
  out["inv"] = inv_;
  out["anisp"] = FloatJson(anisp_);
}

void TateMain::Reflect(TypeBuilder<TateMain>& b) {
  b.Field("Jump", &TateMain::Jump)
      .Field("grav", &TateMain::grav)
      .Field("rad", &TateMain::rad)
      .Field("sticking", &TateMain::sticking)
      .Field("arrow", &TateMain::arrow)
      .Operation("NomalJump", &TateMain::NomalJump)
      .Operation("EnforcementJump", &TateMain::EnforcementJump)
      .Operation("DodgeEnter", &TateMain::DodgeEnter)
      .Operation("RocketReady", &TateMain::RocketReady)
      .Operation("RocketStart", &TateMain::RocketStart)
      .Operation("RocketReadyCansel", &TateMain::RocketReadyCansel)
      .Operation("RocketExit", &TateMain::RocketExit)
      .Operation("Sticking", &TateMain::Sticking)
      .Operation("Damage", &TateMain::Damage)
      .Operation("Death", &TateMain::Death)
      .Operation("Goal", &TateMain::Goal)
      .Operation("Ground", &TateMain::Ground);
}

}  // namespace bh
