/*
 * Gives the player a timed boost on touch by writing the run state's timers and energy, then
 * removes the object.
 */
#include "stage/ItemAct_Star.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Star::OnTriggerEnter2D(Collider2D& other) {
  if (isGet || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  // Leaves isGet false, so a later touch can still collect the star.
  if (!ctx.pc) return;
  isGet = true;
  if (ctx.sound) ctx.sound->ItemPickup();
  // Easy mode skips only the boost and its effect; the sound and the removal still happen.
  if (!stage::IsEasyMode(world())) {
    ctx.pc->invincible = STAR_TIME;
    ctx.pc->star = STAR_TIME;
    ctx.pc->enegy = static_cast<float>(MainStatusManager::ENERGY);
    stage::SpawnOnPlayer(world(), effect, transform().position(), ctx.player);
  }
  world().Destroy(&gameObject());
}

void ItemAct_Star::Reflect(TypeBuilder<ItemAct_Star>& b) {
  b.Field("effect", &ItemAct_Star::effect).Field("isGet", &ItemAct_Star::isGet);
}

}  // namespace bh
