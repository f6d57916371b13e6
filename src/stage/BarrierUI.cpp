/*
 * Each Update looks up the player's condition from the stage root and shows its health as a
 * sprite; without a condition the icon stays as it was.
 */
#include "stage/BarrierUI.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

void BarrierUI::Update() {
  if (const PlayerCondition* pc = PlayerCondition::On(stage::StageRootOr(world(), gameManager.get(), root_))) Show(pc->health);
}

void BarrierUI::Show(int health) {
  Image* image = GetComponent<Image>();
  if (!image) return;
  if (health == 0) {
    image->SetEnabled(false);
    return;
  }
  if (health < 1 || health > 4) return;
  const auto index = static_cast<std::size_t>(health - 1);
  // The list may hold fewer than four sprites: with three, health 4 gives index 3, which is logged
  // and leaves the icon unchanged.
  if (index >= barrer.size()) {
    Log::Warning("BarrierUI: no sprite for health " + std::to_string(health));
    return;
  }
  image->SetEnabled(true);
  image->sprite = barrer[index];
}

void BarrierUI::Reflect(TypeBuilder<BarrierUI>& b) {
  b.Field("gameManager", &BarrierUI::gameManager).Field("barrer", &BarrierUI::barrer);
}

}  // namespace bh
