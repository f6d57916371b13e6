// The engine's physics against bare Box2D on the same bodies: a full frame of the game
// loop (one fixed step, components, sync, write-back, contact tracking) against one bare
// b2World::Step, and engine ray casts against bare b2World::RayCast. The counters
// "ratio" give full / bare from the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace bh;

Vec2 DynamicPos(int i) { return {static_cast<float>(i % 20) * 0.6f - 6.0f, 1.0f + static_cast<float>(i / 20) * 0.7f}; }
Vec2 StaticPos(int i) { return {static_cast<float>(i % 20) * 0.6f - 6.0f, -1.0f - static_cast<float>(i / 20) * 0.6f}; }
constexpr float BOX = 0.5f;

std::unique_ptr<World> EngineScene(int n) {
  Log::SetEcho(false);
  auto w = CreateGameWorld(WorldOptions{});
  for (int i = 0; i < n; ++i) {
    GameObject& s = w->CreateObject("s" + std::to_string(i));
    s.transform().SetPosition(Vec3(StaticPos(i), 0));
    s.AddComponent<BoxCollider2D>().SetSize({BOX, BOX});
    GameObject& d = w->CreateObject("d" + std::to_string(i));
    d.transform().SetPosition(Vec3(DynamicPos(i), 0));
    d.AddComponent<BoxCollider2D>().SetSize({BOX, BOX});
    d.AddComponent<Rigidbody2D>();
  }
  return w;
}

std::unique_ptr<b2World> BareScene(int n) {
  auto w = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  w->SetAllowSleeping(false);  // as the engine's world
  b2PolygonShape box;
  box.SetAsBox(BOX / 2, BOX / 2);
  for (int i = 0; i < n; ++i) {
    b2BodyDef sd;
    sd.position = {StaticPos(i).x, StaticPos(i).y};
    w->CreateBody(&sd)->CreateFixture(&box, 0.0f);
    b2BodyDef dd;
    dd.type = b2_dynamicBody;
    dd.position = {DynamicPos(i).x, DynamicPos(i).y};
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    w->CreateBody(&dd)->CreateFixture(&fd);
  }
  return w;
}

using Clock = std::chrono::steady_clock;

// One state per benchmark: time the engine frame and the bare step alternately, so both
// see the same machine load, and report their ratio.
void BM_FrameVsBareStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = EngineScene(n);
  auto bare = BareScene(n);
  double engineSec = 0, bareSec = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine->Step(TimeState::FIXED_DELTA);
    auto t1 = Clock::now();
    bare->Step(TimeState::FIXED_DELTA, PhysicsWorld2D::VELOCITY_ITERATIONS, PhysicsWorld2D::POSITION_ITERATIONS);
    auto t2 = Clock::now();
    engineSec += std::chrono::duration<double>(t1 - t0).count();
    bareSec += std::chrono::duration<double>(t2 - t1).count();
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["frame_us"] = engineSec / it * 1e6;
  state.counters["bare_step_us"] = bareSec / it * 1e6;
  state.counters["ratio"] = engineSec / bareSec;
}
BENCHMARK(BM_FrameVsBareStep)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

class FirstHit : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
    hit = fraction;
    return fraction;
  }
  float hit = 1.0f;
};

void BM_RaycastVsBare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = EngineScene(n);
  for (int i = 0; i < 50; ++i) engine->Step(TimeState::FIXED_DELTA);  // let the boxes settle
  b2World& bare = engine->GetSubsystem<PhysicsWorld2D>()->box2d();  // the very same bodies
  // Rays in batches, so the clock's own cost is small beside them, and the two sides take
  // turns going first, so neither always finds the other's data in the cache.
  constexpr int BATCH = 32;
  double engineSec = 0, bareSec = 0;
  int k = 0;
  auto engineBatch = [&](int first) {
    for (int r = first; r < first + BATCH; ++r) {
      const Vec2 o{static_cast<float>(r % 23) * 0.5f - 6.0f, 10.0f};
      benchmark::DoNotOptimize(Physics2D::Raycast(o, {0, -1}, 30.0f));
    }
  };
  auto bareBatch = [&](int first) {
    for (int r = first; r < first + BATCH; ++r) {
      const Vec2 o{static_cast<float>(r % 23) * 0.5f - 6.0f, 10.0f};
      FirstHit cb;
      bare.RayCast(&cb, {o.x, o.y}, {o.x, o.y - 30.0f});
      benchmark::DoNotOptimize(cb.hit);
    }
  };
  for (auto _ : state) {
    const bool engineFirst = (k / BATCH) % 2 == 0;
    auto t0 = Clock::now();
    engineFirst ? engineBatch(k) : bareBatch(k);
    auto t1 = Clock::now();
    engineFirst ? bareBatch(k) : engineBatch(k);
    auto t2 = Clock::now();
    engineSec += std::chrono::duration<double>(engineFirst ? t1 - t0 : t2 - t1).count();
    bareSec += std::chrono::duration<double>(engineFirst ? t2 - t1 : t1 - t0).count();
    k += BATCH;
  }
  const double it = static_cast<double>(state.iterations()) * BATCH;
  state.counters["engine_us"] = engineSec / it * 1e6;
  state.counters["bare_us"] = bareSec / it * 1e6;
  state.counters["ratio"] = engineSec / bareSec;
}
BENCHMARK(BM_RaycastVsBare)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
