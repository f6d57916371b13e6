#include "stage/gimmicks/Auto_Gate.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

void Auto_Gate::Start() {
  SwitchBase::Start();
  RandomSource& rng = world().random();
  // The first draw is not used; it stays so that a seed gives the same stages as before.
  (void)rng.Range(MIN_STEP, MAX_STEP + 1);
  const int b = rng.Range(MIN_STEP, MAX_STEP + 1);
  if (Gard.empty()) {
    Log::Error("Auto_Gate on \"" + gameObject().Path() + "\": no guard template");
    return;
  }
  const float y = transform().position().y + STEP * static_cast<float>(b);
  ga.Reset(world().Instantiate(Gard, {0.0f, y, 0.0f}, {0, 0, 0}, gameObject().parent()));
}

void Auto_Gate::Update() {
  if (ApplyLook(true)) return;
  SetOn(isSwitch);
  if (GameObject* g = ga.get(); g && g->activeSelf() == isSwitch) g->SetActive(!isSwitch);
}

}  // namespace bh
