/*
 * A touch by the player draws one of four outcomes, applies it and passes the number to the
 * animator; isOpen makes this happen once. Three outcomes change the run state, while the fourth
 * leaves it alone and spawns a bomb in the scene. Update only removes the chest once `destroy` is
 * set.
 */
#include "stage/ItemAct_Chest_Darl.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Chest_Darl::Update() {
  if (destroy && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void ItemAct_Chest_Darl::OnTriggerEnter2D(Collider2D& other) {
  if (isOpen || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  // Returning before isOpen is set leaves the chest closed, so a later touch can still open it.
  if (!ctx.pc) return;
  isOpen = true;
  PlayerCondition& pc = *ctx.pc;
  if (ctx.sound) ctx.sound->ItemPickup();
  // The exclusive upper bound gives 1 to 4, and 1 falls to the default branch.
  item = world().random().Range(1, 5);
  Log::Info("Chest_Darl: " + std::to_string(item));
  switch (item) {
    case 4:
      if (ctx.sound) ctx.sound->ItemPickup();
      // The time is assigned, not added, so a second magnet restarts the 10 seconds. Items start
      // to be pulled while this value is above 0.
      pc.attract = ATTRACT_TIME;
      break;
    case 3:
      if (ctx.sound) ctx.sound->CoinPickup();
      pc.gem += gemBounus;
      stage::SpawnOnPlayer(world(), gemEffect, transform().position(), ctx.player);
      break;
    case 2:
      if (ctx.sound) ctx.sound->ItemPickup();
      // Any health up to 3 jumps straight to 4, so 1 becomes 4, where the ordinary chest would
      // give 2.
      if (pc.health <= 3) pc.health = 4;
      stage::SpawnOnPlayer(world(), barrierEffect, transform().position(), ctx.player);
      break;
    default:
      if (ctx.sound) ctx.sound->CoinPickup();
      // The bomb is placed under the chest's parent, not on the player, and raised 0.6 units from
      // the chest's position. If nothing is spawned, the shift is skipped and the chest still
      // opens.
      if (GameObject* bomb = stage::SpawnEffect(world(), bomEffect, transform().position(), gameObject().parent()))
        bomb->transform().Translate(Vec3(0.0f, BOMB_RISE, 0.0f));
      break;
  }
  if (Animator* a = GetComponent<Animator>()) {
    a->SetInteger("Item", item);
    a->SetBool("Open", true);
  }
}

void ItemAct_Chest_Darl::Reflect(TypeBuilder<ItemAct_Chest_Darl>& b) {
  b.Field("gemBounus", &ItemAct_Chest_Darl::gemBounus)
      .Field("barrierEffect", &ItemAct_Chest_Darl::barrierEffect)
      .Field("gemEffect", &ItemAct_Chest_Darl::gemEffect)
      .Field("bomEffect", &ItemAct_Chest_Darl::bomEffect)
      .Field("destroy", &ItemAct_Chest_Darl::destroy)
      .Field("isOpen", &ItemAct_Chest_Darl::isOpen)
      .Field("item", &ItemAct_Chest_Darl::item);
}

}  // namespace bh
