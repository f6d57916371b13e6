// A finished stage run of the desktop game saved as a replay: kept from the stage's first
// frame to a second past the goal, saved only when it plays the same way by itself, and
// replayed to the same end; a stage reached through the menus saves with its start.
#include "app/StageRunRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/ReplayWatcher.h"
#include "common/AppScript.h"
#include "common/ProgramRun.h"
#include "common/TestWorld.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"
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

// F5 after the road through the menus (AppRun's: the title, chapter 1's map, stage 1-2 by
// its certificate's touches): the stage run began in a world the menus had moved on, and it
// saves, since its replay carries that start; the file plays to the same end.
TEST_F(StageRunRecorderTest, AStageStartedFromTheMenusIsSavedWithItsStart) {
  const std::filesystem::path data = dir.path() / "player";
  const Script named = Script().Tap(START).Tap(LOGIN_NO_LOGIN).Tap(NO_LOGIN_OK).Wait(100).Type(NAME_FIELD, "Runner").Tap(NAME_OK);
  std::ofstream(dir.path() / "name.json") << named.dump();
  const ProgramResult made = RunBrindlehop("--headless --app --dump '' --frames " + std::to_string(named.end()) +
                                               " --input '" + (dir.path() / "name.json").string() + "' --data-dir '" +
                                               data.string() + "'",
                                           dir, "LANG=en_US.UTF-8 LC_ALL=");
  ASSERT_EQ(made.code, 0) << made.err;
  const std::string id = SqliteKeyValueStore(data / "prefs.sqlite").GetString("PLAYER_ID", "");
  ASSERT_FALSE(id.empty());
  {
    SqliteJsonDatabase db(data / "database.sqlite", [](std::function<void()>, float) {});
    ASSERT_TRUE(db.UpdateNow({{{"Player", id, "stageProgress"}, "0-1"}})) << "the tutorial played";
  }

  RunOptions o;
  o.scene = APP_START_SCENE;
  o.frames = 900;
  o.inputFile = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "app_title_map_1-2_clear_map.json").string();
  o.dumpFile = "";
  o.dataDir = data;
  ReplayFile replay;
  nlohmann::json result;
  StageRunRecorder::State state = StageRunRecorder::State::None;
  o.atEnd = [&](World& w) {
    if (const auto* rec = dynamic_cast<const StageRunRecorder*>(w.services().Get<IRunRecording>())) {
      state = rec->state();
      replay = rec->replay();
      result = rec->result();
    }
  };
  ASSERT_EQ(RunHeadless(o), 0);
  ASSERT_EQ(state, StageRunRecorder::State::Finished);
  EXPECT_EQ(result["result"], "goal");
  ASSERT_TRUE(replay.start.has_value());
  EXPECT_EQ(replay.start->chapter * 100 + replay.start->stage, 102);

  std::string why;
  const std::filesystem::path file = SaveFinishedRun(data, replay, result, why);
  ASSERT_FALSE(file.empty()) << why;
  const ReplayFile saved = ReplayFile::FromJson(ReadJsonFile(file.string()), file.string());
  EXPECT_EQ(saved.start, replay.start);
  // Watched (a viewer whose clock runs a frame per poll, leaving at the held last frame).
  double t = 0.0;
  long long at = 0;
  WatchView view;
  view.show = [&](World&, long long frame, long long, const PlaybackClock&) { at = frame; };
  view.poll = [&] { return WatchCommands{false, false, at >= saved.frames}; };
  view.now = [&] { return t += saved.dt; };
  view.wait = [](double) {};
  const WatchResult watched = WatchReplay(saved, view);
  EXPECT_TRUE(watched.completed);
  EXPECT_EQ(watched.result, result);
}

}  // namespace
}  // namespace bh::test
