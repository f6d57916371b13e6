#pragma once
// Small components for the demo scene and the engine's own tests: they move, count and
// run a step sequence, so a run shows the frame loop at work.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

/// Moves its object at a constant velocity (world units per second) every frame.
class DemoMover : public Component {
 public:
  Vec3 velocity{0, 0, 0};
  float spin = 0.0f;  ///< degrees per second around z
  void Update() override;
  static void Reflect(TypeBuilder<DemoMover>& b) { b.Field("velocity", &DemoMover::velocity).Field("spin", &DemoMover::spin); }
};

/// Counts frames, fixed steps, and ticks of a step sequence every `interval` seconds.
class DemoCounter : public Component {
 public:
  int frames = 0;
  int fixedSteps = 0;
  int ticks = 0;
  float interval = 0.5f;
  int randomPick = 0;
  void Start() override;
  void Update() override { ++frames; }
  void FixedUpdate() override { ++fixedSteps; }
  static void Reflect(TypeBuilder<DemoCounter>& b) {
    b.Field("frames", &DemoCounter::frames)
        .Field("fixedSteps", &DemoCounter::fixedSteps)
        .Field("ticks", &DemoCounter::ticks)
        .Field("interval", &DemoCounter::interval)
        .Field("randomPick", &DemoCounter::randomPick);
  }

 private:
  Sequence Tick();
};

/// Spawns a template each `every` seconds, up to `count`, under its own object.
class DemoSpawner : public Component {
 public:
  TemplateRef prefab;
  float every = 1.0f;
  int count = 3;
  int spawned = 0;
  Ref<GameObject> target;
  void Start() override;
  static void Reflect(TypeBuilder<DemoSpawner>& b) {
    b.Field("prefab", &DemoSpawner::prefab)
        .Field("every", &DemoSpawner::every)
        .Field("count", &DemoSpawner::count)
        .Field("spawned", &DemoSpawner::spawned)
        .Field("target", &DemoSpawner::target);
  }

 private:
  Sequence Run();
};

void RegisterDemoComponents();

}  // namespace bh
