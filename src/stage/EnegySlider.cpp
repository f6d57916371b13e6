/*
 * Start launches a sequence that polls until the main status instance exists and then sets the
 * slider's maximum, while Update copies the energy into the slider without waiting for that
 * sequence.
 */
#include "stage/EnegySlider.h"

#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

void EnegySlider::Start() { StartSequence(WaitForStatus()); }

Sequence EnegySlider::WaitForStatus() {
  while (!MainStatusManager::Instance) co_await WaitSeconds{POLL_INTERVAL};
  if (Slider* s = GetComponent<Slider>()) s->maxValue = static_cast<float>(MainStatusManager::ENERGY);
}

void EnegySlider::Update() {
  const PlayerCondition* pc = PlayerCondition::On(stage::StageRootOr(world(), gameManager.get(), root_));
  Slider* s = GetComponent<Slider>();
  // With no run state or no slider the gauge is left as it stands.
  if (pc && s) s->value = pc->enegy;
}

void EnegySlider::Reflect(TypeBuilder<EnegySlider>& b) { b.Field("gameManager", &EnegySlider::gameManager); }

}  // namespace bh
