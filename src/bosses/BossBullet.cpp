/*
 * Moves the bullet by hand each frame and removes it on its first touch of the player or the
 * ground. The push side is chosen once in Start from the move vector, so the shooter has to set
 * that vector before Start runs.
 */
#include "bosses/BossBullet.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/KnockBack.h"
#include "player/PlayerCondition.h"

namespace bh {

void BossBullet::sprite(SpriteRenderer* s) { m_bossSprite.Reset(s); }

void BossBullet::Start() {
  kb.Reset(GetComponent<KnockBack>());
  if (GameObject* gm = world().Find("GameManager")) pc.Reset(gm->GetComponent<PlayerCondition>());
  if (!pc) Log::Warning("BossBullet: no PlayerCondition on \"GameManager\"");
  if (KnockBack* k = kb.get()) {
    // A bullet flying straight up or down, with x at 0, sets neither side.
    if (m_moveVector.x > 0.0f) k->isRight = true;
    if (m_moveVector.x < 0.0f) k->isLeft = true;
  } else {
    Log::Warning("BossBullet on \"" + gameObject().Path() + "\": no KnockBack");
  }
}

void BossBullet::Update() {
  if (pc && pc->IsTimeStop()) return;
  // Scaling by the frame time keeps the speed independent of the frame rate: 0.2 units per second
  // over 0.02 s is a step of 0.004.
  const float s = m_bulletSpeed * world().time().deltaTime;
  Vec3 p = transform().position();
  p.x += s * m_moveVector.x;
  p.y += s * m_moveVector.y;
  p.z = 0.0f;
  transform().SetPosition(p);
}

void BossBullet::OnTriggerEnter2D(Collider2D& other) {
  const GameObject& g = other.gameObject();
  // Touching player and ground together can bring two calls; the check keeps the second from
  // asking for removal again.
  if ((g.CompareTag("Player") || g.layer() == GROUND_LAYER_NUM) && !gameObject().IsDestroyRequested())
    world().Destroy(&gameObject());
}

void BossBullet::Reflect(TypeBuilder<BossBullet>& b) {
  b.Field("m_bulletSpeed", &BossBullet::m_bulletSpeed)
      .Field("m_bossSprite", &BossBullet::m_bossSprite)
      .Field("m_moveVector", &BossBullet::m_moveVector)
      .Field("kb", &BossBullet::kb)
      .Field("pc", &BossBullet::pc);
}

}  // namespace bh
