#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/DumpQuery.h"
#include "common/TestWorld.h"

namespace bh::test {

// The headless runner's dump shows each animator's state and parameters.
TEST(RunnerPresentation, DumpCarriesAnimatorState) {
  TempDir dir;
  const auto dump = dir.path() / "dump.json";
  const std::string cmd = "BRINDLEHOP_CONTENT='" + FixtureContent().string() + "' '" + BH_PROGRAM +
                          "' --headless --scene animated --frames 30 --data-dir '" + dir.path().string() +
                          "' --dump '" + dump.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  nlohmann::json d = nlohmann::json::parse(std::ifstream(dump));
  const auto& door = SceneOf(d, "animated")["objects"][0];
  ASSERT_EQ(door["name"], "Door");
  const auto& a = door["components"][0]["animator"];
  EXPECT_EQ(a["state"], "Opened");  // exit time 0.5 of a 0.5 s clip, then 0.25 s more
  EXPECT_EQ(a["normalizedTime"], 0.5);
  EXPECT_EQ(a["parameters"]["Open"], true);
}

}  // namespace bh::test
