// Frame cost of the presentation model: animators, the draw list and audio bookkeeping.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Fills a world with range(0) objects before the timed loop, then times whole World::Step calls,
// so building the scene stays out of the figure. The second benchmark steps empty objects the same
// way; its 1000-object time is the baseline for this one's 1000 case.
void BM_PresentationFrame(benchmark::State& state) {
  bh::Log::SetEcho(false);
  bh::WorldOptions o;
  o.contentRoot = BH_SOURCE_CONTENT_DIR;
  auto world = bh::CreateGameWorld(o);
  std::vector<bh::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    bh::GameObject& g = world->CreateObject("w" + std::to_string(i));
    auto& a = g.AddComponent<bh::Animator>();
    a.controller.path = "animations/window";
    g.AddComponent<bh::SpriteRenderer>().sortingOrder = i % 7;
    g.AddComponent<bh::AudioSource>();
    animators.push_back(&a);
  }
  long long frame = 0;
  for (auto _ : state) {
    // Every 30 frames each "Open" is set from the parity of block number plus index: at frame 30
    // the block is 1, so animator 0 gets false and animator 1 true. Neighbours stay opposed, and
    // each value flips from one block to the next.
    if (frame % 30 == 0)
      for (std::size_t i = 0; i < animators.size(); ++i) animators[i]->SetBool("Open", ((frame / 30) + i) % 2 == 0);
    world->Step(1.0f / 60.0f);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PresentationFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same objects with no components: the frame loop's own share of the cost above.
void BM_BareObjectsFrame(benchmark::State& state) {
  bh::Log::SetEcho(false);
  bh::WorldOptions o;
  o.contentRoot = BH_SOURCE_CONTENT_DIR;
  auto world = bh::CreateGameWorld(o);
  for (int i = 0; i < state.range(0); ++i) world->CreateObject("w" + std::to_string(i));
  for (auto _ : state) world->Step(1.0f / 60.0f);
}
BENCHMARK(BM_BareObjectsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
