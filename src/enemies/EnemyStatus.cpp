// Hit rules. Outside a time stop the shape is a trigger: the walking player takes contact
// damage. While the player aims or flies, the shape is a trigger only when one hit kills
// (the rocket passes through, the trigger hit applies) and solid otherwise (the rocket
// bounces, the collision hit applies and shakes). The shake disables the shape, so one
// collision costs the enemy exactly one hit even though the player also sets callDamage.
#include "enemies/EnemyStatus.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/DeviceSettings.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "stage/MissionManager.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"

namespace bh {

void EnemyStatus::Start() {
  anim_.Reset(GetComponent<Animator>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  move_.Reset(GetComponent<EnemyMove>());
  attack_.Reset(GetComponent<EnemyAttack>());
  if (!col) {
    GameObject* owner = Boss ? gameObject().GetChild(3) : &gameObject();
    if (owner) col.Reset(owner->GetComponent<BoxCollider2D>());
  }
  if (!col) Log::Error("EnemyStatus on \"" + gameObject().Path() + "\": no box collider to be hit");
  if (!deathEffect) deathEffect.Reset(gameObject().GetChild(0));
  GameObject* root = PlayerCondition::StageRootOf(gameObject());
  pc_.Reset(PlayerCondition::On(root));
  if (!pc_) {
    Log::Error("EnemyStatus on \"" + gameObject().Path() + "\": no PlayerCondition on the stage root");
    return;
  }
  sound_.Reset(root->GetComponent<SoundManager>());
  score_.Reset(root->GetComponent<ScoreManager>());
  mission_.Reset(root->GetComponent<MissionManager>());
  if (!score_ || !mission_)
    Log::Warning("EnemyStatus on \"" + gameObject().Path() + "\": the stage root lacks ScoreManager or MissionManager");
}

void EnemyStatus::AddScore(int points) {
  if (ScoreManager* s = score_.get()) s->otherBouns += points;
}

void EnemyStatus::SetColTrigger(bool trigger) {
  if (BoxCollider2D* c = col.get(); c && c->isTrigger() != trigger) c->SetIsTrigger(trigger);
}

void EnemyStatus::SetColEnabled(bool on) {
  if (BoxCollider2D* c = col.get()) c->SetEnabled(on);
}

bool EnemyStatus::HeldByStopFlags() const {
  const EnemyMove* m = move_.get();
  const EnemyAttack* a = attack_.get();
  return (m && m->moveStop) || (a && a->attackStop);
}

void EnemyStatus::Look(PlayerCondition& pc) {
  Animator* a = anim_.get();
  SpriteRenderer* sr = sprite_.get();
  if (pc.isPose) {
    if (a) a->SetSpeed(0.0f);
  } else if (pc.IsAimOrFly()) {
    if (sr) sr->material = nowhp >= 1.0f ? stop : death;
    if (a) a->SetSpeed(0.0f);
    SetColTrigger(nowhp <= pc.attack);
  } else {
    if (sr) sr->material = nomal;
    if (a) {
      a->SetSpeed(1.0f);
      // While the registry's stop (or the death staging) holds the enemy, the animator is
      // theirs to switch; turning it back on here would undo the registry's freeze.
      if (!HeldByStopFlags()) a->SetEnabled(true);
    }
    if (GameObject* fx = deathEffect.get()) fx->SetActive(false);
    SetColTrigger(true);
    if (Boss) hitCount = 0;
  }
}

void EnemyStatus::StartDeath(PlayerCondition& pc) {
  if (MissionManager* m = mission_.get()) ++m->killEnemyNumber;
  if (Animator* a = anim_.get()) {
    a->SetSpeed(1.6f);
    a->SetBool("Death", true);
  }
  if (SoundManager* sound = sound_.get()) sound->EnemyDestroy();
  deathStart = true;
  SetColEnabled(false);
  if (GameObject* fx = deathEffect.get()) fx->SetActive(true);
  if (Boss) {
    pc.star = 0.0f;
    pc.isButtonRock = true;
  }
}

void EnemyStatus::Shake() {
  SetColEnabled(false);
  callDamage = false;
  const float amp = static_cast<float>(cillcount - 1) * 0.5f;
  transform().SetPosition(Vec3(defPos.x + direction.x * amp, defPos.y + direction.y * amp, defPos.z));
  --cillcount;
  direction = -direction;
  if (cillcount == 0) SetColEnabled(true);
  // With screen shake off the enemy still moves (the run is the same) but is drawn at rest.
  if (SpriteRenderer* sr = sprite_.get()) {
    const DeviceSettings* settings = SettingsOf(world());
    const bool still = cillcount > 0 && settings && !settings->On(DeviceSettings::SCREEN_SHAKE);
    sr->drawShift = still ? direction * amp : Vec2{0, 0};  // the heading has flipped: back to defPos
  }
}

void EnemyStatus::Update() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  if (Boss) {
    if (Slider* s = HpSlider.get()) s->SetValue(Hp != 0 ? nowhp / static_cast<float>(Hp) : 0.0f);
  }
  Look(*pc);
  if (nowhp < 1.0f && !deathStart) StartDeath(*pc);
  if (Boss && nowhp < 1.0f) {
    pc->enegy -= 80.0f * world().time().deltaTime;
    if (pc->enegy < 0.0f) {
      if (!pc->isGoal) {
        if (MissionManager* m = mission_.get()) m->mission_1 = true;
        pc->isGoal = true;
        pc->SendStageClearData();
      }
      if (Animator* a = anim_.get()) a->SetSpeed(1.0f);
    }
  }
  if (isDeath) {
    if (Boss) pc->isGoal = true;
    if (!gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
  }
  if (nowhp < pc->attack) SetColTrigger(true);
  if (cillcount > 0) {
    Shake();
  } else if (callDamage) {
    nowhp -= pc->attack;
    callDamage = false;
    if (nowhp < pc->attack) {
      AddScore(deathScore);
    } else {
      AddScore(damegeScore);
      DamageEffect();
    }
  }
  if (BoxCollider2D* bc = bosscol.get()) {
    if (BoxCollider2D* c = col.get()) bc->SetEnabled(c->enabled());
  }
}

void EnemyStatus::DamageEffect() {
  cillcount = cillation;
  defPos = transform().position();
  // The rocket reports its velocity (speed 10): as it stands the shake would throw the
  // enemy several units. Only the heading counts.
  const float len = glm::length(direction);
  direction = len > 0.0f ? direction / len * 0.1f : Vec2{0, 0};
  SetColEnabled(false);
  if (Boss) {
    ++hitCount;
    if (hitCount >= 3 && pc_ && !pc_->isBossCancel) pc_->isBossCancel = true;
  }
}

// The character carries a solid and a trigger box: both report entering, and its trigger
// also enters a solid enemy that the collision rule already charges. Only a rocket passing
// through a trigger shape counts, once per character and frame.
bool EnemyStatus::PassThroughHit(const GameObject& hitter) {
  const BoxCollider2D* c = col.get();
  if (!c || !c->isTrigger()) return false;
  const long long frame = world().time().frameCount;
  if (lastHitter_.get() == &hitter && lastHitFrame_ == frame) return false;
  lastHitter_.Reset(const_cast<GameObject*>(&hitter));
  lastHitFrame_ = frame;
  return true;
}

// Trigger events of every shape on the enemy's body arrive here, its detection areas and
// hit shapes too; only what reaches `col` hits the enemy.
bool EnemyStatus::ReachesCol(const Collider2D& other) const {
  const BoxCollider2D* c = col.get();
  if (!c) return true;
  constexpr float SKIN = 0.05f;  // contacts begin a little before the shapes meet
  const Bounds a = c->bounds(), b = other.bounds();
  return a.min().x - SKIN <= b.max().x && b.min().x - SKIN <= a.max().x && a.min().y - SKIN <= b.max().y &&
         b.min().y - SKIN <= a.max().y;
}

void EnemyStatus::OnTriggerEnter2D(Collider2D& other) {
  PlayerCondition* pc = pc_.get();
  GameObject& obj = other.gameObject();
  if (!ReachesCol(other)) return;
  const BoxCollider2D* c = col.get();
  if (obj.CompareTag("Player") && pc && pc->isRocket && (!c || c->enabled()) && PassThroughHit(obj)) {
    nowhp -= pc->attack / static_cast<float>(hpRate);
    AddScore(deathScore);
  }
  if (obj.CompareTag("DeathWall") && !Boss && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void EnemyStatus::OnCollisionEnter2D(const Collision2D& c) {
  GameObject* other = c.gameObject();
  PlayerCondition* pc = pc_.get();
  if (!other || !pc || !other->CompareTag("Player")) return;
  nowhp -= pc->attack / static_cast<float>(hpRate);
  AddScore(damegeScore);
  if (const RocketAction_Tate* r = other->GetComponent<RocketAction_Tate>()) direction = r->direction;
  DamageEffect();
}

void EnemyStatus::Reflect(TypeBuilder<EnemyStatus>& b) {
  b.Field("Hp", &EnemyStatus::Hp)
      .Field("nowhp", &EnemyStatus::nowhp)
      .Field("HpSlider", &EnemyStatus::HpSlider)
      .Field("Boss", &EnemyStatus::Boss)
      .Field("hitCount", &EnemyStatus::hitCount)
      .Field("hpRate", &EnemyStatus::hpRate)
      .Field("callDamage", &EnemyStatus::callDamage)
      .Field("cillation", &EnemyStatus::cillation)
      .Field("direction", &EnemyStatus::direction)
      .Field("cillcount", &EnemyStatus::cillcount)
      .Field("defPos", &EnemyStatus::defPos)
      .Field("col", &EnemyStatus::col)
      .Field("bosscol", &EnemyStatus::bosscol)
      .Field("isDeath", &EnemyStatus::isDeath)
      .Field("deathStart", &EnemyStatus::deathStart)
      .Field("deathEffect", &EnemyStatus::deathEffect)
      .Field("damegeScore", &EnemyStatus::damegeScore)
      .Field("deathScore", &EnemyStatus::deathScore)
      .Field("nomal", &EnemyStatus::nomal)
      .Field("stop", &EnemyStatus::stop)
      .Field("death", &EnemyStatus::death)
      .Operation("DamageEffect", &EnemyStatus::DamageEffect);
}

}  // namespace bh
