/*
 * Turns the player's touch into a coin or a gem on the run state, then removes the object. Start
 * may switch the coin to a gem, and the trigger handler reads that choice when it adds to the
 * count.
 */
#include "stage/ItemAct_Coin.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Coin::Start() {
  if (!gemSwitch) return;
  const float draw = world().random().Value();
  // A draw of 0.998 makes a gem and 0.5 leaves a coin; in easy mode no draw does.
  if (draw > GEM_CHANCE_THRESHOLD && !stage::IsEasyMode(world())) {
    isGem = true;
    if (SpriteRenderer* sr = GetComponent<SpriteRenderer>()) sr->sprite = gem;
  }
}

void ItemAct_Coin::OnTriggerEnter2D(Collider2D& other) {
  if (isGet || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  isGet = true;
  if (ctx.sound) ctx.sound->CoinPickup();
  if (isGem) ++ctx.pc->gem;
  else ++ctx.pc->coin;
  // A coin that became a gem counts too, because MissionManager's total includes every
  // ItemAct_Coin.
  if (MissionManager* m = ctx.root->GetComponent<MissionManager>()) ++m->getCoinNumber;
  stage::SpawnEffect(world(), effect, transform().position(), ctx.root);
  world().Destroy(&gameObject());
}

void ItemAct_Coin::Reflect(TypeBuilder<ItemAct_Coin>& b) {
  b.Field("effect", &ItemAct_Coin::effect)
      .Field("gemSwitch", &ItemAct_Coin::gemSwitch)
      .Field("gem", &ItemAct_Coin::gem)
      .Field("isGem", &ItemAct_Coin::isGem)
      .Field("isGet", &ItemAct_Coin::isGet);
}

}  // namespace bh
