#include "player/PlayerGround.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"

namespace bh {

void PlayerGround::Awake() {
  col_.Reset(GetComponent<Collider2D>());
  if (GameObject* player = gameObject().parent()) {
    tate_.Reset(player->GetComponent<TateMain>());
    if (GameObject* root = player->parent()) pc_.Reset(root->GetComponent<PlayerCondition>());
  }
  if (!col_ || !tate_ || !pc_) Log::Error("PlayerGround: expects a collider, a TateMain parent and a PlayerCondition above it");
}

void PlayerGround::Update() {
  PlayerCondition* pc = pc_.get();
  Collider2D* c = col_.get();
  if (!pc || !c) return;
  const bool on = !pc->isRocket && !pc->isSticking;
  if (c->enabled() != on) c->SetEnabled(on);
}

void PlayerGround::Touch() {
  PlayerCondition* pc = pc_.get();
  Collider2D* c = col_.get();
  if (!pc || !c || !c->enabled()) return;
  const auto step = static_cast<long long>(world().time().fixedTime / TimeState::FIXED_DELTA + 0.5);
  if (step == lastTouchStep_) return;
  lastTouchStep_ = step;
  if (TateMain* t = tate_.get()) t->Ground();
  pc->isGround = true;
}

// Ground is what lies below the feet: a shape whose top is no higher than the sensor's. A
// wall the character clung to reaches above it; the clinging body sits inside the wall, so
// on dropping off the sensor overlaps the wall in mid-air.
bool PlayerGround::IsBelow(const Collider2D& other) const {
  const Collider2D* c = col_.get();
  return c && other.bounds().max().y <= c->bounds().max().y;
}

void PlayerGround::OnTriggerEnter2D(Collider2D& other) {
  if (IsBelow(other)) Touch();
}

void PlayerGround::OnTriggerStay2D(Collider2D& other) {
  if (IsBelow(other)) Touch();
}

void PlayerGround::OnTriggerExit2D(Collider2D& other) {
  (void)other;
  if (PlayerCondition* pc = pc_.get()) pc->isGround = false;
}

void PlayerGround::Reflect(TypeBuilder<PlayerGround>& b) { (void)b; }

}  // namespace bh
