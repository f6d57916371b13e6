/*
 * Checks that a replay can be watched at its own speed, paused, stepped and left without changing
 * how it plays. PlaybackClock is tested alone first, turning elapsed time into a number of frames
 * due. The fixture then records a short headless run and keeps its final state hash, and
 * WatchReplay plays that recording through a WatchView whose callbacks are lambdas. Those
 * callbacks share a simulated time and the last frame shown, so what is shown decides the next
 * command and no real time has to pass.
 */
#include "app/ReplayWatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "common/TestWorld.h"
#include "platform/core/JsonFile.h"

namespace bh::test {
namespace {

TEST(PlaybackClock, PlaysAtTheReplaysSpeedPausesAndStepsOneFrame) {
  PlaybackClock c(0.02);
  EXPECT_EQ(c.Advance(0.01), 0);
  EXPECT_EQ(c.Advance(0.011), 1) << "the half frames add up";
  // With frames of 0.02, the 0.021 gathered so far gave one frame and left 0.001; adding 0.05
  // makes 0.051, which is two frames with 0.011 over.
  EXPECT_EQ(c.Advance(0.05), 2);
  EXPECT_EQ(c.Advance(3.0), PlaybackClock::MAX_CATCH_UP) << "a stall does not race";
  // Had that 0.011 survived the stall, it would make 0.03 with this 0.019 and a frame would be
  // due.
  EXPECT_EQ(c.Advance(0.019), 0) << "and owes nothing after it";
  c.TogglePause();
  EXPECT_EQ(c.Advance(1.0), 0);
  // Steps asked for while paused are counted, not merged: the next Advance hands out both, and the
  // one after it none.
  c.StepFrame();
  c.StepFrame();
  EXPECT_TRUE(c.paused());
  EXPECT_EQ(c.Advance(1.0), 2);
  EXPECT_EQ(c.Advance(1.0), 0);
  c.TogglePause();
  // One frame for 0.02; the three seconds that passed while paused are not caught up.
  EXPECT_EQ(c.Advance(0.02), 1);
}

// A replay of the sandbox's pull and release, watched against a scripted viewer.
class ReplayWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
    RunOptions o;
    o.scene = "sandbox";
    o.frames = 90;
    o.inputFile = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "sandbox_pull_release.json").string();
    o.recordFile = (dir.path() / "run.replay.json").string();
    o.dumpFile = "";
    o.dataDir = dir.path() / "data";
    // Takes the hash from the recording run's own final world, as the reference for what watching
    // must arrive at.
    o.atEnd = [&](World& w) { hash = StateHash(w); };
    ASSERT_EQ(RunHeadless(o), 0);
    replay = ReplayFile::FromJson(ReadJsonFile(o.recordFile), o.recordFile);
  }
  void TearDown() override { ::unsetenv("BRINDLEHOP_CONTENT"); }

  TempDir dir;
  std::string hash;
  ReplayFile replay;
};

TEST_F(ReplayWatcherTest, PlaysAtNormalSpeedPausesStepsAndEndsInTheReplaysState) {
  // The viewer's time runs a frame per poll; it pauses at frame 20, steps three frames,
  // waits a second of its time, plays on, and leaves at the held last frame.
  double t = 0.0;
  int polls = 0;
  long long pausedAt = -1, lastShown = 0;
  std::vector<long long> shownWhilePaused;
  WatchView view;
  view.now = [&] { return t; };
  // Waiting only moves the simulated time on, so the test does not sleep.
  view.wait = [&](double s) { t += s; };
  view.show = [&](World&, long long frame, long long, const PlaybackClock& clock) {
    EXPECT_GE(frame, lastShown) << "frames only go forward";
    lastShown = frame;
    if (clock.paused()) shownWhilePaused.push_back(frame);
  };
  view.poll = [&] {
    WatchCommands c;
    ++polls;
    t += replay.dt;
    if (lastShown == 20 && pausedAt < 0) {
      // Setting pausedAt also keeps this branch from running again; otherwise each poll at frame
      // 20 would toggle the pause once more.
      pausedAt = lastShown;
      c.togglePause = true;
    } else if (pausedAt >= 0 && lastShown < 23 && shownWhilePaused.size() < 5) {
      c.step = true;
    } else if (lastShown == 23 && t < 10.0) {
      t += 1.0;  // a second passes, paused: nothing plays
      // With t at 0.5 on arrival, the first poll here brings it to about 1.5 and stays paused, and
      // the next passes 2.0 and resumes.
      if (t > 2.0) c.togglePause = true;
    }
    if (lastShown == replay.frames) c.leave = true;
    return c;
  };
  const WatchResult r = WatchReplay(replay, view);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.framesPlayed, 90);
  EXPECT_EQ(r.hash, hash) << "watching plays the run exactly";
  EXPECT_EQ(pausedAt, 20);
  // Paused at 20, the three steps show 21, 22 and 23 (the pause itself is shown at 20 too).
  ASSERT_GE(shownWhilePaused.size(), 4u);
  // Only the first four are compared, because frame 23 may be shown again while the pause lasts.
  EXPECT_EQ(std::vector<long long>(shownWhilePaused.begin(), shownWhilePaused.begin() + 4),
            (std::vector<long long>{20, 21, 22, 23}));
  EXPECT_GT(t, 90 * replay.dt) << "no faster than the replay's own speed";
}

TEST_F(ReplayWatcherTest, LeavingEarlyStopsWhereTheViewerWas) {
  WatchView view;
  double t = 0.0;
  long long shown = 0;
  view.now = [&] { return t; };
  view.wait = [&](double s) { t += s; };
  view.show = [&](World&, long long frame, long long, const PlaybackClock&) { shown = frame; };
  view.poll = [&] {
    t += replay.dt;
    WatchCommands c;
    // At least 10 rather than exactly 10, so the viewer would still leave if a single round played
    // several frames.
    c.leave = shown >= 10;
    return c;
  };
  const WatchResult r = WatchReplay(replay, view);
  EXPECT_EQ(r.code, 0);
  // Leaving early is not an error, so the code is still 0; only `completed` tells it from a run
  // watched to its end.
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.framesPlayed, 10);
  EXPECT_NE(r.hash, hash);
}

}  // namespace
}  // namespace bh::test
