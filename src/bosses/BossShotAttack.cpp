/*
 * Decides at the start whether the player is far enough away for a shot, and fires later, when
 * Shot is called. Update keeps the muzzle on the side the boss faces, so the bullet leaves from
 * the right place. Shot picks a random template, creates the bullet at the muzzle, gives it a
 * direction and then ends the attack.
 */
#include "bosses/BossShotAttack.h"

#include "bosses/BossAttackFields.h"

#include <cmath>

#include "bosses/BossAttackController.h"
#include "bosses/BossBullet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh {

void BossShotAttack::Start() {
  BossAttack::Start();
  if (PlayerCondition* pc = PlayerCondition::On(gameObject().Ancestor(4))) pc_.Reset(pc);
  if (!muzzle()) Log::Error("BossShotAttack on \"" + gameObject().Path() + "\": no muzzle (child 0)");
  if (m_bulletList.empty()) Log::Error("BossShotAttack on \"" + gameObject().Path() + "\": no bullet templates");
}

void BossShotAttack::Update() {
  GameObject* m = muzzle();
  if (!m) return;
  Vec3 p = m->transform().localPosition();
  // The sign is changed only when it disagrees with the facing, so the muzzle does not swap sides
  // every frame.
  if ((mirrored() && p.x > 0.0f) || (!mirrored() && p.x < 0.0f)) {
    p.x = -p.x;
    p.z = 0.0f;
    m->transform().SetLocalPosition(p);
  }
}

void BossShotAttack::AttackStart() {
  const GameObject* p = player();
  // Only the horizontal distance counts: with a minimum of 3, a player 2 units away sideways is
  // too close, however high up. The shot then hands the controller another attack's index and
  // returns before the base start.
  if (p && std::fabs(p->transform().position().x - bossPosition().x) < m_minAttackRange) {
    AttackEnd();
    if (BossAttackController* c = m_attackController.get()) c->currentAttackIndex(c->GetRandomAttackIndex(eAttackType::SHOT));
    return;
  }
  BossAttack::AttackStart();
  SetAttackTypeParam();
}

void BossShotAttack::Shot() {
  GameObject* m = muzzle();
  const GameObject* p = player();
  if (m && p && !m_bulletList.empty()) {
    // The draw relies on Range leaving out its upper bound, since an index equal to the size would
    // be past the end.
    const TemplateRef& t = m_bulletList[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(m_bulletList.size())))];
    const Vec3 from = m->transform().position();
    const Vec3 to = p->transform().position();
    // atan2 gives radians and the factor turns them into degrees: a player 1 right and 1 up gives
    // 45. The picture is turned to the player's position itself, while the flight below aims
    // AIM_LIFT higher.
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    GameObject* bullet = world().Instantiate(t, from, {0, 0, angle});
    m_bullet.Reset(bullet);
    if (bullet) {
      const Vec3 d{to.x - from.x, to.y + AIM_LIFT - from.y, to.z - from.z};
      const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (BossBullet* bb = bullet->GetComponent<BossBullet>()) {
        bb->sprite(m_spriteRenderer.get());
        // Dividing by the length makes the speed independent of the distance: 3 across and 4 up,
        // lift included, gives 0.6 and 0.8. On top of the target the length is near 0, and the
        // zero vector avoids the division.
        bb->moveVector(len > 1e-5f ? Vec2{d.x / len, d.y / len} : Vec2{0, 0});
      } else {
        Log::Error("BossShotAttack: bullet template \"" + t.name + "\" has no BossBullet");
      }
      if (AudioSource* s = bullet->GetComponent<AudioSource>()) s->Play();
    } else {
      Log::Error("BossShotAttack: bullet template \"" + t.name + "\" could not be created");
    }
  } else if (!p) {
    Log::Warning("BossShotAttack: no player to aim at");
  }
  // Reached even when no bullet could be fired, so a missing player or template does not leave the
  // attack unfinished.
  AttackEnd();
  RaiseFinishAttack();
}

void BossShotAttack::Reflect(TypeBuilder<BossShotAttack>& b) {
  ReflectBase(b);
  b.Field("m_bulletList", &BossShotAttack::m_bulletList).Field("m_bullet", &BossShotAttack::m_bullet);
}

}  // namespace bh
