// The engine's physics against bare Box2D on the same bodies: a full frame of the game
// loop (one fixed step, components, sync, write-back, contact tracking) against one bare
// b2World::Step, for plain boxes and for a stage of patrolling act enemies, and engine ray
// casts against bare b2World::RayCast. The counters "ratio" give full / bare from the same
// run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "BareWorld.h"
#include "app/GameSetup.h"
#include "enemies/acts/EnemyAct_Turn.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace {

using namespace bh;
using bh::bench::CopyOf;
using bh::bench::MeasuredStep;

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

// A stage of walkers (content/templates/enemies/acts/walker.json, EnemyAct_Turn) patrolling
// on rows of solid "Ground" ledges, two to a ledge heading opposite ways, under a
// "GameManager" with its run state as in a real stage.
constexpr int LEDGE_COLUMNS = 20;
constexpr float LEDGE_WIDTH = 4.0f, LEDGE_HEIGHT = 0.4f, LEDGE_PITCH_X = 6.0f, LEDGE_PITCH_Y = 2.0f;

Vec2 LedgeCentre(int i) {
  return {static_cast<float>(i % LEDGE_COLUMNS) * LEDGE_PITCH_X, static_cast<float>(i / LEDGE_COLUMNS) * LEDGE_PITCH_Y};
}

std::unique_ptr<World> EnemyStage(int enemies) {
  Log::SetEcho(false);
  auto w = CreateGameWorld(WorldOptions{});
  GameObject& gm = w->CreateObject("GameManager");
  gm.AddComponent<PlayerCondition>();
  GameObject& stage = w->CreateObject("Stage", &gm);
  const TemplateRef walker = w->LoadTemplate("enemies/acts/walker");
  for (int i = 0; i < (enemies + 1) / 2; ++i) {
    const Vec2 c = LedgeCentre(i);
    GameObject& ledge = w->CreateObject("ledge" + std::to_string(i), &stage);
    ledge.SetTag("Ground");
    ledge.SetLayer(7);
    ledge.transform().SetPosition(Vec3(c, 0));
    ledge.AddComponent<BoxCollider2D>().SetSize({LEDGE_WIDTH, LEDGE_HEIGHT});
    for (int k = 0; k < 2 && 2 * i + k < enemies; ++k) {
      const float x = c.x + (k == 0 ? -1.0f : 1.0f);
      GameObject* e = w->Instantiate(walker, {x, c.y + LEDGE_HEIGHT / 2, 0}, {0, 0, 0}, &stage);
      if (!e) throw std::runtime_error("the walker template did not instantiate");
      if (k == 1) e->GetComponent<EnemyAct_Turn>()->RayVec *= -1.0f;
    }
  }
  return w;
}

// The game frame with patrolling enemies against a bare step of the same bodies. The game
// moves its kinematic walkers by their transforms; the bare world moves the same bodies by
// velocity at the walkers' patrol speed, reversing at their ledge's ends, so its broad phase
// sees the same motion. The frame time is the fixed step, so each frame is one physics step
// on both sides (checked).
void BM_EnemyFrameVsBare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = EnemyStage(n);
  engine->Step(TimeState::FIXED_DELTA);  // Awake, Start and the first sync: every body exists
  auto bare = CopyOf(engine->GetSubsystem<PhysicsWorld2D>()->box2d());
  struct Patrol {
    b2Body* body;
    float left, right;
  };
  std::vector<Patrol> patrols;
  int enemyBodies = 0;
  for (b2Body* b = bare->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_kinematicBody) continue;
    ++enemyBodies;
    const float x = b->GetPosition().x;
    const float centre = std::round(x / LEDGE_PITCH_X) * LEDGE_PITCH_X;
    const float reach = LEDGE_WIDTH / 2 - 0.42f;  // where the walker's floor probe leaves the ledge
    const float speed = 0.3f * 3.0f * (x < centre ? 1.0f : -1.0f);
    b->SetLinearVelocity({speed, 0});
    patrols.push_back({b, centre - reach, centre + reach});
  }
  if (enemyBodies != n) throw std::runtime_error("the bare world lost enemy bodies");
  std::vector<std::pair<EnemyAct_Turn*, float>> startX;
  for (auto* act : engine->FindObjectsOfType<EnemyAct_Turn>()) startX.emplace_back(act, act->transform().position().x);
  const double fixedBefore = engine->time().fixedTime;
  double engineSec = 0, bareSec = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    MeasuredStep(*engine, TimeState::FIXED_DELTA);
    auto t1 = Clock::now();
    for (Patrol& p : patrols) {
      const b2Vec2 v = p.body->GetLinearVelocity();
      const float x = p.body->GetPosition().x;
      if ((v.x > 0 && x > p.right) || (v.x < 0 && x < p.left)) p.body->SetLinearVelocity({-v.x, v.y});
    }
    bare->Step(TimeState::FIXED_DELTA, PhysicsWorld2D::VELOCITY_ITERATIONS, PhysicsWorld2D::POSITION_ITERATIONS);
    auto t2 = Clock::now();
    engineSec += std::chrono::duration<double>(t1 - t0).count();
    bareSec += std::chrono::duration<double>(t2 - t1).count();
  }
  const double it = static_cast<double>(state.iterations());
  const double steps = std::round((engine->time().fixedTime - fixedBefore) / TimeState::FIXED_DELTA);
  if (steps != it) throw std::runtime_error("the game did not take one physics step a frame");
  // Walkers that stopped patrolling would make the frame cheaper than the game's.
  int walking = 0;
  for (auto& [act, x] : startX)
    if (act->isActiveAndEnabled() && act->transform().position().x != x) ++walking;
  state.counters["frame_us"] = engineSec / it * 1e6;
  state.counters["bare_step_us"] = bareSec / it * 1e6;
  state.counters["ratio"] = engineSec / bareSec;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_EnemyFrameVsBare)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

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
