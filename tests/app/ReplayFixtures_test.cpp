// The committed recordings under tests/fixtures/replays/ replay to their committed hashes
// with this build's program: a change in how a fixture scene plays, in build flags that
// reorder floating point, or in anything the snapshot holds shows up here. When the change
// is intended, bench/update-replay-fixtures.sh records them again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

fs::path Fixtures() { return fs::path(BH_TEST_DIR) / "fixtures" / "replays"; }

struct ProgramRun {
  int code;
  std::string out;
};

ProgramRun Replay(const fs::path& file, const std::string& extra, const test::TempDir& dir) {
  const std::string cmd = std::string("BRINDLEHOP_CONTENT='") + test::GameContent().string() + "' '" + BH_PROGRAM +
                          "' replay '" + file.string() + "' " + extra + " --data-dir '" + (dir.path() / "data").string() +
                          "' 2>/dev/null";
  ProgramRun r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

nlohmann::json Hashes() {
  std::ifstream in(Fixtures() / "hashes.json");
  return nlohmann::json::parse(in);
}

TEST(ReplayFixtures, EveryRecordingReplaysToItsCommittedHash) {
  const nlohmann::json hashes = Hashes();
  ASSERT_FALSE(hashes.empty());
  for (auto& [name, hash] : hashes.items()) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    const ProgramRun r = Replay(Fixtures() / name, "--verify " + hash.get<std::string>(), dir);
    EXPECT_EQ(r.code, 0) << "replay gave " << r.out
                         << "if the change is intended, run bench/update-replay-fixtures.sh (docs/replays.md)";
    const auto out = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(out.is_object()) << r.out;
    EXPECT_EQ(out.value("hash", ""), hash.get<std::string>());
    EXPECT_TRUE(out.contains("result")) << r.out;
  }
}

// Every sandbox scene and the fixed tower has a recording, and every recording is listed.
TEST(ReplayFixtures, CoverTheSandboxScenesAndTheFixedTower) {
  const nlohmann::json hashes = Hashes();
  std::set<std::string> wanted{"tower-fixed.replay.json"};
  for (auto& e : fs::directory_iterator(test::GameContent() / "scenes")) {
    const std::string stem = e.path().stem().string();
    if (stem.rfind("sandbox", 0) == 0) wanted.insert(stem + ".replay.json");
  }
  for (const std::string& w : wanted) EXPECT_TRUE(hashes.contains(w)) << w << " has no recording: run bench/update-replay-fixtures.sh";
  for (auto& e : fs::directory_iterator(Fixtures())) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".replay.json")) {
      EXPECT_TRUE(hashes.contains(name)) << name << " has no expected hash";
    }
  }
}

// A recording whose input was altered no longer matches: the hash sees the input's effect.
TEST(ReplayFixtures, AlteredRecordingFailsVerification) {
  const nlohmann::json hashes = Hashes();
  ASSERT_TRUE(hashes.contains("sandbox.replay.json"));
  test::TempDir dir;
  std::ifstream in(Fixtures() / "sandbox.replay.json");
  nlohmann::json rec = nlohmann::json::parse(in);
  rec["seed"] = rec["seed"].get<std::uint64_t>() + 1;
  const fs::path altered = dir.path() / "altered.replay.json";
  std::ofstream(altered) << rec.dump();
  const ProgramRun r = Replay(altered, "--verify " + hashes["sandbox.replay.json"].get<std::string>(), dir);
  EXPECT_EQ(r.code, 1) << r.out;
}

}  // namespace
}  // namespace bh
