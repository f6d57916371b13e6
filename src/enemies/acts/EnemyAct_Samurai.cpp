#include "enemies/acts/EnemyAct_Samurai.h"

#include "enemies/acts/ActSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace bh {

void EnemyAct_Samurai::Start() {
  EnemyActBase::Start();
  if (!atkCol) atkCol.Reset(gameObject().GetChild(1));
  if (!kb && atkCol) kb.Reset(atkCol->GetComponent<KnockBack>());
  if (!atkCol || !kb) Log::Warning("EnemyAct_Samurai on \"" + gameObject().Path() + "\": no sword (child 1 with a KnockBack)");
}

void EnemyAct_Samurai::ShowSword(bool on) {
  if (atkCol) atkCol->SetActive(on);
}

void EnemyAct_Samurai::Update() {
  // The sword's push follows the facing even while the stage stands still.
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
  if (kb) {
    kb->isLeft = RayVec < 0.0f;
    kb->isRight = RayVec > 0.0f;
  }
  if (Stopped()) return;
  Vec2 p = Pos2();
  const bool sees = acts::Probe({p.x, p.y + 0.24f}, {acts::Sign(RayVec), 0.0f}, 1000.0f, pllayerMask) != nullptr;
  if (Hp() >= 1.0f && !isRun) {
    acts::SetAnimBool(anim(), "Attack", false);
    if (sees) {
      acts::SetAnimBool(anim(), "Run", true);
      isRun = true;
    }
  }
  if (!isRun) return;
  transform().Translate({RayVec * speed * Time::deltaTime(), 0.0f, 0.0f});
  p = Pos2();
  Collider2D* wall = acts::Probe({p.x, p.y + 0.21f}, {RayVec, 0.3f}, 0.3f, grlayerMask);
  Collider2D* floor = acts::Probe({p.x + 1.4f * RayVec, p.y - 0.01f}, {0, -1}, 0.01f, Physics2D::AllLayers);
  Collider2D* strike = acts::Probe({p.x, p.y + 0.21f}, {4.0f * RayVec, 0.6f}, 1.2f, pllayerMask);
  if (wall || !floor) {
    RayVec = -RayVec;
    ShowSword(false);
    isRun = false;
    acts::SetAnimBool(anim(), "Run", false);
  } else if (strike && Hp() >= 1.0f) {
    // Not on a turning frame: the strike ray looked the old way, and the sword stays
    // hidden from one turn until the next strike.
    acts::SetAnimBool(anim(), "Attack", true);
    ShowSword(true);
  }
  acts::FaceLeft(gameObject(), RayVec < 0.0f);
}

}  // namespace bh
