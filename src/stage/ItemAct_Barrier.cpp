/*
 * A touch by the player looks up the stage context, raises health within the limit, spawns the
 * effect and removes the item.
 */
#include "stage/ItemAct_Barrier.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Barrier::OnTriggerEnter2D(Collider2D& other) {
  if (isGet || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  // Marked only after the run state is found, so a touch without one leaves the item available.
  // Once set, it stops a second event from paying out again.
  isGet = true;
  if (ctx.sound) ctx.sound->ItemPickup();
  // At full health the item is still used up, with its sound and effect.
  if (ctx.pc->health < MAX_HEALTH) ++ctx.pc->health;
  stage::SpawnOnPlayer(world(), effect, transform().position(), ctx.player);
  world().Destroy(&gameObject());
}

void ItemAct_Barrier::Reflect(TypeBuilder<ItemAct_Barrier>& b) {
  b.Field("effect", &ItemAct_Barrier::effect).Field("isGet", &ItemAct_Barrier::isGet);
}

}  // namespace bh
