// Hit rules. Outside a time stop the shape is a trigger: the walking player takes contact
// damage. While the player aims or flies, the shape is a trigger only when one hit kills
// (the rocket passes through, the trigger hit applies) and solid otherwise (the rocket
// bounces, the collision hit applies and shakes). The shake disables the shape, so one
// collision costs the enemy exactly one hit even though the player also sets callDamage.
#include "enemies/EnemyStatus.h"

#include "enemies/EnemyLinks.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Widgets.h"
#include "player/ComponentLink.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"

namespace bh {

void EnemyStatus::Start() {
  anim_.Reset(GetComponent<Animator>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  if (!col) {
    GameObject* owner = Boss ? gameObject().GetChild(3) : &gameObject();
    if (owner) col.Reset(owner->GetComponent<BoxCollider2D>());
  }
  if (!col) Log::Error("EnemyStatus on \"" + gameObject().Path() + "\": no box collider to be hit");
  if (!deathEffect) deathEffect.Reset(gameObject().GetChild(0));
  GameObject* root = gameObject().Ancestor(2);
  if (!enemy::ConditionOn(root)) root = gameObject().Ancestor(3);
  root_.Reset(root);
  pc_.Reset(enemy::ConditionOn(root));
  if (!pc_) Log::Error("EnemyStatus on \"" + gameObject().Path() + "\": no PlayerCondition on the stage root");
}

Component* EnemyStatus::Root(const char* type) const { return link::On(root_.get(), type); }

void EnemyStatus::SetColTrigger(bool trigger) {
  if (BoxCollider2D* c = col.get(); c && c->isTrigger() != trigger) c->SetIsTrigger(trigger);
}

void EnemyStatus::SetColEnabled(bool on) {
  if (BoxCollider2D* c = col.get()) c->SetEnabled(on);
}

void EnemyStatus::Look(PlayerCondition& pc) {
  Animator* a = anim_.get();
  SpriteRenderer* sr = sprite_.get();
  if (pc.isPose) {
    if (a) a->SetSpeed(0.0f);
  } else if (enemy::IsAimOrFly(&pc)) {
    if (sr) sr->material = nowhp >= 1.0f ? stop : death;
    if (a) a->SetSpeed(0.0f);
    SetColTrigger(nowhp <= pc.attack);
  } else {
    if (sr) sr->material = nomal;
    if (a) {
      a->SetSpeed(1.0f);
      a->SetEnabled(true);
    }
    if (GameObject* fx = deathEffect.get()) fx->SetActive(false);
    SetColTrigger(true);
    if (Boss) hitCount = 0;
  }
}

void EnemyStatus::StartDeath(PlayerCondition& pc) {
  if (!enemy::AddIntField(Root("MissionManager"), "killEnemyNumber", 1))
    Log::Warning("EnemyStatus: no MissionManager on the stage root; the kill is not counted");
  if (Animator* a = anim_.get()) {
    a->SetSpeed(1.6f);
    a->SetBool("Death", true);
  }
  if (Component* sound = Root("SoundManager")) link::Call(sound, "EnemyDestroy");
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
        if (!link::Set(Root("MissionManager"), "mission_1", true))
          Log::Warning("EnemyStatus: no MissionManager on the stage root; mission_1 not set");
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
      enemy::AddOtherBouns(Root("ScoreManager"), deathScore);
    } else {
      enemy::AddOtherBouns(Root("ScoreManager"), damegeScore);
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
  direction *= 0.1f;
  SetColEnabled(false);
  if (Boss) {
    ++hitCount;
    if (hitCount >= 3 && pc_ && !pc_->isBossCancel) pc_->isBossCancel = true;
  }
}

void EnemyStatus::OnTriggerEnter2D(Collider2D& other) {
  PlayerCondition* pc = pc_.get();
  GameObject& obj = other.gameObject();
  if (obj.CompareTag("Player") && pc && pc->isRocket) {
    nowhp -= pc->attack / static_cast<float>(hpRate);
    enemy::AddOtherBouns(Root("ScoreManager"), deathScore);
  }
  if (obj.CompareTag("DeathWall") && !Boss && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void EnemyStatus::OnCollisionEnter2D(const Collision2D& c) {
  GameObject* other = c.gameObject();
  PlayerCondition* pc = pc_.get();
  if (!other || !pc || !other->CompareTag("Player")) return;
  nowhp -= pc->attack / static_cast<float>(hpRate);
  enemy::AddOtherBouns(Root("ScoreManager"), damegeScore);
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
