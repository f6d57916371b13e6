// Ranking entries verified per second on one core: the committed climb of "tower-fixed"
// (660 frames, the clear of 2-8) filed as an entry with its packed replay, then checked
// again and again by re-simulation, as the server checks every entry it is sent.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "app/HeadlessRunner.h"
#include "app/ReplayPack.h"
#include "app/ReplayVerifier.h"
#include "app/RunRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/RunRecording.h"

namespace {

using namespace bh;

struct Entry {
  nlohmann::json entry, replays;
};

Entry ClimbEntry() {
  const auto data = std::filesystem::temp_directory_path() / "brindlehop-verify-bench";
  RunOptions o;
  o.scene = "tower-fixed";
  o.seed = 42;
  o.frames = 660;
  o.inputFile = std::string(BH_SOURCE_CONTENT_DIR) + "/../tests/fixtures/replays/tower-fixed.replay.json";
  o.dumpFile.clear();
  o.dataDir = data;
  Entry e;
  o.atEnd = [&](World& w) {
    const auto* run = w.services().Get<IRunRecording>();
    if (run) e.replays = {{"time", run->PackedReplay().value_or("")}};
  };
  if (RunHeadless(o) != 0) throw std::runtime_error("the climb does not run");
  std::filesystem::remove_all(data);
  const RunVerdict v = ReplayVerifier().Run(UnpackReplay(e.replays["time"].get<std::string>(), "climb"));
  if (!v.cleared) throw std::runtime_error("the climb does not clear");
  e.entry = {{"clearTime", v.clearTime}, {"score", v.score}, {"userName", "bench"}};
  return e;
}

void BM_VerifyRankingEntry(benchmark::State& state) {
  Log::SetEcho(false);
  static const Entry e = ClimbEntry();
  const ReplayVerifier verifier;
  for (auto _ : state) {
    const std::string reason = verifier.VerifyRankingEntry("2", "8", e.entry, e.replays);
    if (!reason.empty()) {
      state.SkipWithError(reason.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["packed_bytes"] = static_cast<double>(e.replays["time"].get<std::string>().size());
}
BENCHMARK(BM_VerifyRankingEntry)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
