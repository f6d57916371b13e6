// Writes the knob script of a tower climb as a plain input script (the tower replay
// fixture's input is recorded from it); the search is the solver's (`brindlehop solve`):
//
//   tower_climb_search SCENE SEED OUT.json [MAX_FRAMES]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/StageSolver.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tower_climb_search SCENE SEED OUT.json [MAX_FRAMES]\n");
    return 2;
  }
  bh::Log::SetEchoLevel(bh::LogLevel::Error);
  bh::SolveOptions o;
  o.scene = argv[1];
  o.seed = std::stoull(argv[2]);
  o.maxFrames = argc > 4 ? std::stoll(argv[4]) : 6000;
  o.budgetSeconds = 120;
  o.dataDir = std::filesystem::temp_directory_path() / "bh-climbsearch";
  const bh::SolveResult r = bh::SolveStage(o);
  std::printf("frames %lld launches %d goal %d health %d coins %d gems %d kills %d\n", r.frames, r.launches, r.cleared, r.health,
              r.coins, r.gems, r.kills);
  std::ofstream(argv[3]) << r.script.dump(1) << "\n";
  return r.cleared ? 0 : 1;
}
