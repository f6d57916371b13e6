#pragma once
// The committed climb of "tower-fixed" (seed 42, 660 frames of its fixture's touches): a
// real clear of stage 2-8 that files its ranking entry with its replay.
#include <filesystem>
#include <string>

#include "app/HeadlessRunner.h"

namespace bh::test {

inline RunOptions TowerClimbRun(const std::filesystem::path& dataDir) {
  RunOptions o;
  o.scene = "tower-fixed";
  o.seed = 42;
  o.frames = 660;
  o.inputFile = std::string(BH_SOURCE_DIR) + "/tests/fixtures/replays/tower-fixed.replay.json";
  o.dumpFile = "";
  o.dataDir = dataDir;
  return o;
}

}  // namespace bh::test
