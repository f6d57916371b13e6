/*
 * Spends stocked items on the run state when an item button is pressed, and keeps the two counters
 * on screen in step. Start looks up the player and the sound component; each button handler checks
 * stock and need first, then takes one item, applies it, reports the use to the record service if
 * there is one, and redraws the counters.
 */
#include "stage/ItemManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "player/StageRecordService.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

// Prefers the assigned pc and falls back to a component on this object. The result can be null, so
// each caller checks it.
PlayerCondition* ItemManager::runState() const {
  if (PlayerCondition* p = pc.get()) return p;
  return GetComponent<PlayerCondition>();
}

void ItemManager::Start() {
  PlayerCondition* p = runState();
  if (!p) {
    Log::Warning("ItemManager: no run state; the item buttons do nothing");
    return;
  }
  player_.Reset(stage::PlayerOf(*p));
  sound_.Reset(p->GetComponent<SoundManager>());
  UpdateItemNumberText();
}

// The run state's set-up adds the readied items after Start; keep the counters in step.
void ItemManager::Update() {
  // The shown values start at -1, so a stock of 0 also differs from them until the first redraw.
  if (shownBarrier_ != fullBarrierNumber || shownStar_ != starNumber) UpdateItemNumberText();
}

void ItemManager::UpdateItemNumberText() {
  if (Text* t = fullBarrierText.get()) t->SetText("x " + std::to_string(fullBarrierNumber));
  if (Text* t = starText.get()) t->SetText("x " + std::to_string(starNumber));
  shownBarrier_ = fullBarrierNumber;
  shownStar_ = starNumber;
}

void ItemManager::FullBarrierItemActive() {
  PlayerCondition* p = runState();
  // At health 4 the press is refused and costs nothing; at 3 or less one item is spent and health
  // becomes 4.
  if (!p || fullBarrierNumber <= 0 || p->health > 3) return;
  if (SoundManager* s = sound_.get()) s->ItemPickup();
  --fullBarrierNumber;
  p->health = FULL_HEALTH;
  if (StageRecordService* rec = world().services().Get<StageRecordService>()) rec->ClearUseFullHealthItem();
  UpdateItemNumberText();
}

void ItemManager::StarItemActive() {
  PlayerCondition* p = runState();
  // A star that is still running blocks the next one, so a second press does not waste an item.
  if (!p || starNumber <= 0 || p->star > 0.0f) return;
  if (SoundManager* s = sound_.get()) s->ItemPickup();
  --starNumber;
  p->invincible = STAR_ITEM_TIME;
  p->star = STAR_ITEM_TIME;
  // Looks the player up again if the reference taken in Start is empty.
  GameObject* player = player_.get() ? player_.get() : stage::PlayerOf(*p);
  stage::SpawnOnPlayer(world(), effectStar, player ? player->transform().position() : Vec3(0, 0, 0), player);
  if (StageRecordService* rec = world().services().Get<StageRecordService>()) rec->ClearUseStarItem();
  UpdateItemNumberText();
}

void ItemManager::Reflect(TypeBuilder<ItemManager>& b) {
  b.Field("pc", &ItemManager::pc)
      .Field("fullBarrierNumber", &ItemManager::fullBarrierNumber)
      .Field("starNumber", &ItemManager::starNumber)
      .Field("fullBarrierText", &ItemManager::fullBarrierText)
      .Field("starText", &ItemManager::starText)
      .Field("effectStar", &ItemManager::effectStar)
      .Operation("FullBarrierItemActive", &ItemManager::FullBarrierItemActive)
      .Operation("StarItemActive", &ItemManager::StarItemActive)
      .Operation("UpdateItemNumberText", &ItemManager::UpdateItemNumberText);
}

}  // namespace bh
