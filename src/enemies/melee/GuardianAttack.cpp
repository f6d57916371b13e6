/*
 * Drives an attack whose length is set by animation cues instead of the clock in WindUpStrike,
 * whose Update is replaced here. BeginAttack makes the body solid and starts the animation, the
 * cues aim the beam through SetViewVec_Y, and clearing attackStart lets the next Update put
 * everything back.
 */
#include "enemies/melee/GuardianAttack.h"

#include <cmath>

#include "enemies/EnemyMove.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void GuardianAttack::Start() {
  // Has to come first: it finds the hit shape that SetLaser switches off below.
  WindUpStrike::Start();
  GameObject* r = EnemyRoot();
  if (!r) return;
  if (!selfCollider) selfCollider.Reset(r->GetComponent<BoxCollider2D>());
  if (!flagCollider) flagCollider.Reset(GetComponent<BoxCollider2D>());
  SetBody(false);
  vec_X = spriteRenderer && spriteRenderer->flipX ? -1.0f : 1.0f;
  // Mirrors the detection box in place for a flipped sprite: an x offset of 2 becomes -2. A second
  // run would mirror it back.
  if (BoxCollider2D* c = flagCollider.get()) c->SetOffset({c->offset().x * vec_X, c->offset().y});
  if (EnemyMove* m = enemyMove.get()) m->moveStop = true;
  SetLaser(false);
}

void GuardianAttack::SetBody(bool on) {
  if (BoxCollider2D* c = selfCollider.get(); c && c->enabled() != on) c->SetEnabled(on);
}

void GuardianAttack::SetLaser(bool on) {
  laserStart = on;
  SetShapeOn(on);
  if (BoxCollider2D* c = attackCollider.get())
    if (auto* sr = c->gameObject().GetComponent<SpriteRenderer>()) sr->SetEnabled(on);
}

void GuardianAttack::BeginAttack(Collider2D& /*player*/) {
  SetBody(true);
  SetAnimBool("StartAttack", true);
  attackStart = true;
}

void GuardianAttack::SetViewVec_Y(float y) {
  // Exactly 0 is the off signal, so a level beam cannot be asked for.
  if (y == 0.0f) {
    SetLaser(false);
    return;
  }
  viewVec = {vec_X, y};
  // The beam runs from the guardian along viewVec: its object turns that way and its box
  // lies half a beam out.
  if (BoxCollider2D* c = attackCollider.get()) {
    Transform& beam = c->gameObject().transform();
    // y is not 0 here, so neither is the length. With vec_X 1, y -1 and viewLength 10 the length
    // is about 1.414, the box centre lands near (3.54, -3.54) and the beam turns to -45 degrees.
    const float len = std::sqrt(viewVec.x * viewVec.x + viewVec.y * viewVec.y);
    const Vec2 dir = viewVec / len;
    beam.SetLocalPosition(Vec3(dir * (viewLength * 0.5f), 0));
    beam.SetLocalEulerAngles({0, 0, std::atan2(dir.y, dir.x) * 57.29578f});
    c->SetSize({viewLength, c->size().y});
  }
  SetLaser(true);
}

void GuardianAttack::Update() {
  if (!EnemyRoot()) return;
  if (Dying()) {
    SetLaser(false);
    return;
  }
  if (attackStart && !AttackStopped()) {
    AudioSource* s = m_attackAudioSource.get();
    // Starting only when nothing is playing repeats the sound for as long as the laser is on,
    // without restarting it on each update.
    if (laserStart && s && !TimeStop() && !s->isPlaying()) s->Play();
    return;
  }
  // Reached when the attack has ended, has not begun or is stopped by the attack switch, so an
  // interrupted attack also hides the body.
  SetBody(false);
  SetLaser(false);
  attackStart = false;
  SetAnimBool("StartAttack", false);
}

void GuardianAttack::Reflect(TypeBuilder<GuardianAttack>& b) {
  ReflectStrike(b);
  b.Field("searchMask", &GuardianAttack::searchMask)
      .Field("m_attackAudioSource", &GuardianAttack::m_attackAudioSource)
      .Field("selfCollider", &GuardianAttack::selfCollider)
      .Field("flagCollider", &GuardianAttack::flagCollider)
      .Field("laserStart", &GuardianAttack::laserStart)
      .Field("viewVec", &GuardianAttack::viewVec)
      .Field("viewLength", &GuardianAttack::viewLength)
      .Field("vec_X", &GuardianAttack::vec_X)
      .Operation("SetAttackStart", &GuardianAttack::SetAttackStart)
      .Operation("SetViewVec_Y", &GuardianAttack::SetViewVec_Y);
}

}  // namespace bh
