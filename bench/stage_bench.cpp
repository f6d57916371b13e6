// The generated stages under load: tower generation speed and memory per row (fixed mode),
// the endless climb's resident memory after 20 000 rows against after 2 000, the headless
// real-time factor of "tower-fixed" with the whole game running, and the tower frame at
// several heights against a bare copy of its Box2D world. Memory figures
// are read from the process itself (/proc/self/status VmRSS and the allocator's in-use
// bytes), so run the memory benchmark in a process of its own (bench/run.sh does).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <cstdio>
#include <fstream>
#include <string>

#include "BareWorld.h"
#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "procedural/AutoStageCustom_Sci.h"
#include "procedural/TowerGenerator.h"

namespace {

using namespace bh;
using Clock = std::chrono::steady_clock;
constexpr float DT = 1.0f / 60.0f;

/// Resident set size in bytes (VmRSS), or 0 when it cannot be read.
double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  }
  return 0;
}

/// Bytes the allocator has handed out and not had back.
double HeapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd);
}

std::unique_ptr<World> StageWorld(const std::string& scene, std::uint64_t seed) {
  Log::SetEcho(false);
  WorldOptions o;
  o.seed = seed;
  auto w = CreateGameWorld(o);
  PrepareDirectSceneRun(*w);
  w->LoadSceneNow(scene);
  return w;
}

AutoStageCustom_Sci& TowerOf(World& w) {
  auto* t = w.FindObjectOfType<AutoStageCustom_Sci>();
  if (!t) throw std::runtime_error("the scene has no tower");
  return *t;
}

/// Counts what the generator emits and keeps nothing, so only the generator is timed.
class CountingSink : public TowerSink {
 public:
  void Cell(int, const TowerCell&, float, float) override { ++cells; }
  void Shape(int, int) override { ++shapes; }
  void Place(const TowerPlacement&) override { ++pieces; }
  long long cells = 0, shapes = 0, pieces = 0;
};

// The generator alone, fixed mode, with the settings of "tower-fixed".
void BM_TowerGeneratorFixed(benchmark::State& state) {
  auto w = StageWorld("tower-fixed", 1);
  const TowerSettings settings = TowerOf(*w).Settings();
  long long rows = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    RandomSource random(seed++);
    CountingSink sink;
    TowerGenerator gen(settings, random, sink);
    gen.SetUp();
    rows += gen.hight();
    benchmark::DoNotOptimize(sink.pieces);
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TowerGeneratorFixed)->Unit(benchmark::kMicrosecond);

// The whole fixed stage as the game builds it on its first frame: generator plus every
// tile, wall, enemy, item and object realised. Bytes per row is the heap the built stage
// holds, divided by its rows.
void BM_TowerStageFixed(benchmark::State& state) {
  double buildSec = 0, heapBytes = 0;
  long long rows = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = StageWorld("tower-fixed", seed++);
    const double before = HeapInUse();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    w->Step(DT);  // Start builds the tower
    buildSec += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    heapBytes += HeapInUse() - before;
    rows += TowerOf(*w).generator()->hight();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["rows_per_s"] = static_cast<double>(rows) / buildSec;
  state.counters["bytes_per_row"] = heapBytes / static_cast<double>(rows);
}
BENCHMARK(BM_TowerStageFixed)->Unit(benchmark::kMillisecond)->Iterations(20);

// An endless climb: the player rises one row per frame; rows far below are released.
void BM_EndlessMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto w = StageWorld("tower-endless", 77);
    AutoStageCustom_Sci& tower = TowerOf(*w);
    GameObject* player = w->Find("GameManager/player_Tate");
    if (!player) throw std::runtime_error("tower-endless has no player_Tate");
    if (Component* m = player->GetComponentByName("DemoMover")) m->SetEnabled(false);
    double rss2k = 0, heap2k = 0;
    std::size_t live2k = 0;
    for (int f = 0; tower.generator() == nullptr || tower.generator()->hight() < 20000; ++f) {
      player->transform().SetPosition(Vec3(0, 0.4f * static_cast<float>(f), 0));
      w->Step(DT);
      if (rss2k == 0 && tower.generator() && tower.generator()->hight() >= 2000) {
        rss2k = ResidentBytes();
        heap2k = HeapInUse();
        live2k = tower.liveCount();
      }
    }
    const double rss20k = ResidentBytes(), heap20k = HeapInUse();
    state.counters["rss_2000"] = rss2k;
    state.counters["rss_20000"] = rss20k;
    state.counters["heap_2000"] = heap2k;
    state.counters["heap_20000"] = heap20k;
    state.counters["live_2000"] = static_cast<double>(live2k);
    state.counters["live_20000"] = static_cast<double>(tower.liveCount());
    state.counters["ratio"] = rss20k / rss2k;
    state.counters["heap_ratio"] = heap20k / heap2k;
  }
}
BENCHMARK(BM_EndlessMemory)->Unit(benchmark::kSecond)->Iterations(1);

// Simulated seconds per wall-clock second: "tower-fixed" with everything registered,
// 60 simulated seconds at 60 frames a second, after the build frame.
void BM_RealTimeFactor(benchmark::State& state) {
  constexpr int FRAMES = 3600;
  double wallSec = 0, simSec = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = StageWorld("tower-fixed", 3);
    w->Step(DT);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    for (int f = 0; f < FRAMES; ++f) w->Step(DT);
    wallSec += std::chrono::duration<double>(Clock::now() - t0).count();
    simSec += FRAMES * static_cast<double>(DT);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["frame_us"] = wallSec / (simSec / static_cast<double>(DT)) * 1e6;
  state.counters["rtf"] = simSec / wallSec;
}
BENCHMARK(BM_RealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The "tower-fixed" frame with its length set to range(0) rows against a bare copy of its
// Box2D world, copied after the build frame and stepped the same number of fixed steps as
// the game took in that frame. Also the heap the built stage holds per row.
void BM_TowerFrameVsBare(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto w = StageWorld("tower-fixed", 3);
  TowerOf(*w).Length = rows;
  const double heapBefore = HeapInUse();
  w->Step(DT);  // Start builds the tower
  const double heapBuilt = HeapInUse() - heapBefore;
  const int built = TowerOf(*w).generator() ? TowerOf(*w).generator()->hight() : 0;
  if (built < rows) throw std::runtime_error("the tower was not built to its length");
  auto bare = bh::bench::CopyOf(w->GetSubsystem<PhysicsWorld2D>()->box2d());
  double engineSec = 0, bareSec = 0;
  long long steps = 0;
  for (auto _ : state) {
    const double fixedBefore = w->time().fixedTime;
    const auto t0 = Clock::now();
    bh::bench::MeasuredStep(*w, DT);
    const auto t1 = Clock::now();
    const int n = static_cast<int>(std::lround((w->time().fixedTime - fixedBefore) / TimeState::FIXED_DELTA));
    for (int i = 0; i < n; ++i)
      bare->Step(TimeState::FIXED_DELTA, PhysicsWorld2D::VELOCITY_ITERATIONS, PhysicsWorld2D::POSITION_ITERATIONS);
    const auto t2 = Clock::now();
    steps += n;
    engineSec += std::chrono::duration<double>(t1 - t0).count();
    bareSec += std::chrono::duration<double>(t2 - t1).count();
  }
  if (steps == 0) throw std::runtime_error("the game took no physics step");
  const double it = static_cast<double>(state.iterations());
  state.counters["frame_us"] = engineSec / it * 1e6;
  state.counters["bare_us"] = bareSec / it * 1e6;
  state.counters["ratio"] = engineSec / bareSec;
  state.counters["rtf"] = it * static_cast<double>(DT) / engineSec;
  state.counters["bytes_per_row"] = heapBuilt / static_cast<double>(built);
  // What holds that heap: the objects the build realised.
  std::size_t objects = 0, components = 0;
  w->ForEachObject([&](GameObject& g) {
    ++objects;
    components += g.components().size();
  });
  state.counters["objects_per_row"] = static_cast<double>(objects) / built;
  state.counters["components_per_row"] = static_cast<double>(components) / built;
}
BENCHMARK(BM_TowerFrameVsBare)->Arg(120)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
