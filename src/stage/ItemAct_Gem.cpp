/*
 * Adds one gem to the run state when the player touches the object, then removes it with a sound
 * and an effect.
 */
#include "stage/ItemAct_Gem.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Gem::OnTriggerEnter2D(Collider2D& other) {
  if (isGet || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  // Set before the destroy request, so a further trigger call cannot count the gem twice.
  isGet = true;
  if (ctx.sound) ctx.sound->CoinPickup();
  ++ctx.pc->gem;
  stage::SpawnEffect(world(), effect, transform().position(), ctx.root);
  world().Destroy(&gameObject());
}

void ItemAct_Gem::Reflect(TypeBuilder<ItemAct_Gem>& b) {
  b.Field("effect", &ItemAct_Gem::effect).Field("isGet", &ItemAct_Gem::isGet);
}

}  // namespace bh
