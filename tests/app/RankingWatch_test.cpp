// Watching a ranking entry from the game: a finger on a row of the menu's ranking page, the
// entry's replay played by the game's own viewer in its (offscreen) window, paused, stepped,
// played to the end, left, and the game is back on its ranking page as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/ReplayPack.h"
#include "app/ReplayWatcher.h"
#include "common/PlayerDatabase.h"
#include "common/RankingPageFixture.h"
#include "common/SdlPictures.h"
#include "common/TestWorld.h"
#include "common/TowerClimb.h"
#include "online/DatabaseManager.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/ui/RectTransform.h"
#include "player/MainStatusManager.h"

namespace bh::test {
namespace {

using nlohmann::json;

class RankingWatchTest : public RankingPageTest {
 protected:
  void SetUp() override {
    RankingPageTest::SetUp();
    // A real clear of 2-8 with the replay it filed: the entry a row will show.
    TempDir climb;
    ASSERT_EQ(RunHeadless(TowerClimbRun(climb.path())), 0);
    const json ranking = TreeIn(climb.path(), "Ranking/2/8"), replays = TreeIn(climb.path(), "RankingReplay/2/8");
    ASSERT_TRUE(ranking.is_object() && !ranking.empty() && replays.is_object() && !replays.empty());
    entry = ranking.begin().value();
    packed = replays.begin().value()["time"].get<std::string>();
  }
  SqliteJsonDatabase& db() { return static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>()); }
  void Tap(Vec2 at) {
    world().input().SetFrameTouches({Touch{0, TouchPhase::Began, at, {0, 0}}});
    Step();
    world().input().SetFrameTouches({Touch{0, TouchPhase::Ended, at, {0, 0}}});
    Step();
    world().input().SetFrameTouches({});
    Step(2);
  }

  json entry;
  std::string packed;
};

TEST_F(RankingWatchTest, ARowPlaysItsRunInTheWatcherAndTheGameComesBackAsItWas) {
  UseOffscreenVideo();
  OpenPage();
  ASSERT_TRUE(ui);
  auto viewer = std::make_shared<GameReplayViewer>();
  world().services().Set<IReplayViewer>(viewer);
  Put({"Ranking", "2", "8", "ace"}, entry);
  Put({"RankingReplay", "2", "8", "ace"}, {{"time", packed}});
  Choose(false, "2", "8");
  ui->RankingTimeShow();
  Step(3);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);

  Tap(ui->rankingContentList[0]->GetComponent<RectTransform>()->ScreenRect().center());
  ASSERT_TRUE(viewer->pending()) << "the row's tap asked the game's viewer for the entry's run";
  const std::string before = StateHash(world());
  const json liveDatabase = db().ReadNow({})->value;
  DatabaseManager* liveManager = DatabaseManager::Instance;

  // The game's window (offscreen), its watcher's view, driven by a scripted clock and keys:
  // pause at frame 120, step three frames, play on to the end, leave.
  WindowOptions wo;
  wo.width = 270;
  wo.height = 480;
  wo.offscreen = true;
  SdlWindow window(wo);
  SdlRenderBackend backend(window, nullptr);
  const std::string shot = (data_.path() / "watch.png").string();
  long long shown = 0, pausedAt = -1, lastFrames = 0;
  std::vector<long long> whilePaused;
  int pausedPolls = 0;
  std::string problem;
  const std::optional<WatchResult> watched = viewer->PlayPending(
      [&](const ReplayFile& replay) {
        const WindowWatchView windowView(window, backend, replay);
        WatchView view = windowView.view;
        double t = 0.0;
        view.now = [&] { return t; };
        view.wait = [&](double s) { t += s; };
        view.show = [&, show = windowView.view.show](World& w, long long frame, long long frames, const PlaybackClock& clock) {
          if (frame == 122 && clock.paused() && whilePaused.size() == 2) backend.RequestScreenshot(shot);
          // Drawn around the pause and at the end: a frame of the software renderer costs
          // several milliseconds, and the rest plays the same undrawn.
          if ((frame >= 115 && frame <= 125) || frame == frames) show(w, frame, frames, clock);
          EXPECT_GE(frame, shown);
          shown = frame;
          lastFrames = frames;
          if (clock.paused()) whilePaused.push_back(frame);
        };
        view.poll = [&] {
          WatchCommands c;
          t += replay.dt;
          if (shown == 120 && pausedAt < 0) {
            pausedAt = shown;
            c.togglePause = true;
          } else if (pausedAt >= 0 && shown < 123) {
            // Paused: nothing plays however long it waits, until a step.
            if (++pausedPolls % 10 == 0) c.step = true;
          } else if (shown == 123 && pausedPolls < 1000) {
            pausedPolls = 1000;
            c.togglePause = true;
          }
          c.leave = shown == lastFrames && lastFrames > 0;
          return c;
        };
        return WatchReplay(replay, view);
      },
      problem);
  ASSERT_TRUE(watched) << problem;
  EXPECT_TRUE(problem.empty()) << problem;
  EXPECT_FALSE(viewer->pending());

  // The watched run is the entry's: played to its end, it clears 2-8 in the entry's time and score.
  EXPECT_EQ(watched->code, 0);
  EXPECT_TRUE(watched->completed);
  EXPECT_EQ(watched->result.value("result", ""), "goal");
  EXPECT_EQ(watched->result.value("time", -1), entry["clearTime"].get<int>());
  EXPECT_EQ(watched->result.value("score", -1), entry["score"].get<int>());
  EXPECT_EQ(pausedAt, 120);
  ASSERT_GE(whilePaused.size(), 4u);
  EXPECT_EQ(std::vector<long long>(whilePaused.begin(), whilePaused.begin() + 4), (std::vector<long long>{120, 121, 122, 123}))
      << "paused, only a step moves it, one frame at a time";
  EXPECT_TRUE(std::filesystem::exists(shot)) << "the watcher drew into the window";

  // The game is as it was: its world, its singletons, its database (the watched clear filed
  // nothing there), its ranking page with the same row; the row can be watched again.
  EXPECT_EQ(DatabaseManager::Instance, liveManager);
  EXPECT_EQ(StateHash(world()), before);
  EXPECT_EQ(db().ReadNow({})->value, liveDatabase);
  Step(2);
  EXPECT_TRUE(ui->RankView->activeSelf());
  EXPECT_EQ(Rows(), rows);
  Tap(ui->rankingContentList[0]->GetComponent<RectTransform>()->ScreenRect().center());
  EXPECT_TRUE(viewer->pending());
}

}  // namespace
}  // namespace bh::test
