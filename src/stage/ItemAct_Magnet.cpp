/*
 * Starts the coin pull on the run state when the player touches the object, then removes it.
 */
#include "stage/ItemAct_Magnet.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Magnet::OnTriggerEnter2D(Collider2D& other) {
  if (isGet || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  isGet = true;
  if (ctx.sound) ctx.sound->ItemPickup();
  // Set, not added: with 4 left, the value becomes 10, not 14.
  ctx.pc->attract = ATTRACT_TIME;
  world().Destroy(&gameObject());
}

void ItemAct_Magnet::Reflect(TypeBuilder<ItemAct_Magnet>& b) { b.Field("isGet", &ItemAct_Magnet::isGet); }

}  // namespace bh
