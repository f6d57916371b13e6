// A finished stage run of the desktop game saved as a replay: kept from the stage's first
// frame to a second past the goal, saved only when it plays the same way by itself, and
// replayed to the same end.
#include "app/StageRunRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "common/TestWorld.h"
#include "platform/core/JsonFile.h"
#include "platform/core/World.h"
#include "platform/services/ReplayViewer.h"

namespace bh::test {
namespace {

class StageRunRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1); }
  void TearDown() override { ::unsetenv("BRINDLEHOP_CONTENT"); }

  /// The sandbox-goal climb played as the desktop loop plays it, the recorder beside it.
  StageRunRecorder Play(bool fixedStep, long long frames, std::string* hash = nullptr, std::string data = "") {
    StageRunRecorder rec(7, "sandbox-goal");
    const InputScript script = InputScript::Load(
        (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "replays" / "sandbox-goal.replay.json").string());
    RunOptions o;
    o.scene = "sandbox-goal";
    o.seed = 7;
    o.frames = frames;
    o.dumpFile = "";
    // Each run from nothing stored, as the replay plays it.
    o.dataDir = dir.path() / (data.empty() ? "live" + std::to_string(++runs) : data);
    std::vector<Touch> previous;
    o.touchSource = [&](World& w, long long f) {
      std::vector<Touch> t = script.TouchesFor(f, previous);
      previous = t;
      rec.BeforeStep(w, t, 0.0f, "", fixedStep, o.dt);
      return t;
    };
    o.afterFrame = [&](World& w, long long) { rec.AfterStep(w); };
    o.atEnd = [&](World& w) {
      if (hash) *hash = StateHash(w);
    };
    EXPECT_EQ(RunHeadless(o), 0);
    return rec;
  }

  TempDir dir;
  int runs = 0;
};

TEST_F(StageRunRecorderTest, AFinishedRunIsSavedAndReplaysToItsEnd) {
  const StageRunRecorder playing = Play(true, 150);
  EXPECT_EQ(playing.state(), StageRunRecorder::State::Playing) << "not over yet";

  const StageRunRecorder rec = Play(true, 400);
  ASSERT_EQ(rec.state(), StageRunRecorder::State::Finished);
  EXPECT_EQ(rec.result()["result"], "goal");
  EXPECT_EQ(rec.replay().scene, "sandbox-goal");
  EXPECT_EQ(rec.replay().seed, 7u);
  EXPECT_LT(rec.replay().frames, 400) << "cut a second past the goal";
  EXPECT_EQ(rec.replay().contentVersion.size(), 32u);

  std::string why;
  const std::filesystem::path file = SaveFinishedRun(dir.path() / "data", rec.replay(), rec.result(), why);
  ASSERT_FALSE(file.empty()) << why;
  EXPECT_EQ(file.parent_path(), dir.path() / "data" / SAVED_RUNS_FOLDER);
  const nlohmann::json saved = ReadJsonFile(file.string());
  EXPECT_EQ(saved["result"], rec.result());
  EXPECT_TRUE(saved["savedAt"].is_string());

  // The saved file is an ordinary replay: it plays to the live run's state at its cut.
  const ReplayFile replay = ReplayFile::FromJson(saved, file.string());
  std::string live, again;
  (void)Play(true, replay.frames, &live);
  RunOptions o;
  o.scene = replay.scene;
  o.seed = replay.seed;
  o.frames = replay.frames;
  o.inputJson = replay.input;
  o.dumpFile = "";
  o.dataDir = dir.path() / "again";
  o.atEnd = [&](World& w) { again = StateHash(w); };
  ASSERT_EQ(RunHeadless(o), 0);
  EXPECT_EQ(again, live);
}

TEST_F(StageRunRecorderTest, RunsThatCannotReplayAreNotSaved) {
  EXPECT_EQ(Play(false, 60).state(), StageRunRecorder::State::Unrecordable) << "stepped by the measured time";

  const StageRunRecorder rec = Play(true, 400);
  ASSERT_EQ(rec.state(), StageRunRecorder::State::Finished);
  nlohmann::json other = rec.result();
  other["coin"] = 99;
  std::string why;
  EXPECT_TRUE(SaveFinishedRun(dir.path() / "data", rec.replay(), other, why).empty());
  EXPECT_NE(why.find("ends differently"), std::string::npos) << why;

  // The same climb played again on the progress the first one stored (a menu run) comes
  // to another end than the replay, which starts from nothing stored.
  (void)Play(true, 400, nullptr, "played");
  const StageRunRecorder second = Play(true, 400, nullptr, "played");
  ASSERT_EQ(second.state(), StageRunRecorder::State::Finished);
  EXPECT_TRUE(SaveFinishedRun(dir.path() / "data", second.replay(), second.result(), why).empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / SAVED_RUNS_FOLDER) &&
               !std::filesystem::is_empty(dir.path() / "data" / SAVED_RUNS_FOLDER));
}

}  // namespace
}  // namespace bh::test
