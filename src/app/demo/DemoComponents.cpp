/*
 * Runs three demo components on game time: one moves and turns its object each frame, the other
 * two loop in sequences begun from Start, one without end and one until its count is reached.
 */
#include "app/demo/DemoComponents.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bh {

void DemoMover::Update() {
  transform().SetLocalPosition(transform().localPosition() + velocity * Time::deltaTime());
  if (spin != 0.0f) {
    Vec3 e = transform().localEulerAngles();
    e.z += spin * Time::deltaTime();
    transform().SetLocalEulerAngles(e);
  }
}

void DemoCounter::Start() { StartSequence(Tick()); }

Sequence DemoCounter::Tick() {
  for (;;) {
    co_await WaitSeconds{interval};
    ++ticks;
    randomPick = Random::Range(0, 100);
  }
}

void DemoSpawner::Start() { StartSequence(Run()); }

Sequence DemoSpawner::Run() {
  while (spawned < count) {
    co_await WaitSeconds{every};
    Vec3 at = transform().position() + Vec3(static_cast<float>(spawned), 0, 0);
    // A failed Instantiate leaves spawned unchanged, so the same place is tried again after
    // another wait. With count 3 the x offsets are 0, 1 and 2.
    if (world().Instantiate(prefab, at, {0, 0, 0}, &gameObject())) ++spawned;
  }
}

void RegisterDemoComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<DemoMover>("DemoMover");
  r.Add<DemoCounter>("DemoCounter");
  r.Add<DemoSpawner>("DemoSpawner");
}

}  // namespace bh
