// Ranking entries checked by running their replays again: the committed climb of
// "tower-fixed" files the clear of 2-8 with its replay beside the entry, and only the entry
// as filed stands.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "app/ReplayPack.h"
#include "app/ReplayVerifier.h"
#include "common/PlayerDatabase.h"
#include "common/TestWorld.h"
#include "common/TowerClimb.h"
#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"

namespace bh::test {

using nlohmann::json;

namespace {
// Both members stay null when the climb filed nothing, and the tests' first assertions then stop
// them before they read further.
struct Filed {
  json entry, replays;
};

// One headless climb, shared: the entry and replays the run filed in its database.
const Filed& ClimbEntry() {
  // A function-local static, so the climb runs once, at the first call, and later tests share the
  // result. The entry and replays are held as JSON values, independent of the directory they were
  // read from.
  static const Filed filed = [] {
    TempDir dir;
    RunOptions o = TowerClimbRun(dir.path() / "data");
    EXPECT_EQ(RunHeadless(o), 0);
    const json ranking = TreeIn(o.dataDir, "Ranking/2/8");
    const json replays = TreeIn(o.dataDir, "RankingReplay/2/8");
    EXPECT_TRUE(ranking.is_object() && ranking.size() == 1u) << ranking.dump();
    EXPECT_TRUE(replays.is_object() && replays.size() == 1u) << replays.dump().substr(0, 200);
    // The expectations above record a failure but do not stop the lambda, and begin().value()
    // needs a non-empty object, so this returns early.
    if (!ranking.is_object() || ranking.empty() || !replays.is_object() || replays.empty()) return Filed{};
    return Filed{ranking.begin().value(), replays.begin().value()};
  }();
  return filed;
}

class ReplayVerifierTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1); }
  void TearDown() override { ::unsetenv("BRINDLEHOP_CONTENT"); }
  // Built at the first call, which comes from a test's body and so after SetUp has set the content
  // variable; the tests then share it.
  static const ReplayVerifier& verifier() {
    static const ReplayVerifier v;
    return v;
  }
};
}  // namespace

TEST_F(ReplayVerifierTest, TheFiledEntryStandsAndEveryAlterationIsRefusedWithItsReason) {
  const Filed& f = ClimbEntry();
  ASSERT_TRUE(f.entry.is_object());
  ASSERT_TRUE(f.replays.contains("time")) << f.replays.dump();
  EXPECT_FALSE(f.replays.contains("score")) << "one run gave both figures";
  // An empty string means that the entry stands; otherwise the string is the reason for refusing
  // it.
  EXPECT_EQ(verifier().VerifyRankingEntry("2", "8", f.entry, f.replays), "");

  const ReplayFile run = UnpackReplay(f.replays["time"].get<std::string>(), "time replay");
  // Each alteration starts from a fresh copy of the filed run, so the cases do not add up. The
  // result has the shape of the filed replays, with the packed text under "time".
  auto repacked = [&](auto change) {
    ReplayFile r = run;
    change(r);
    return json{{"time", PackReplay(r)}};
  };
  json fasterTime = f.entry, higherScore = f.entry;
  // The smallest change, one unit less than the replay gives, must already be noticed.
  fasterTime["clearTime"] = f.entry["clearTime"].get<int>() - 1;
  higherScore["score"] = f.entry["score"].get<int>() + 100;
  // The climb's pulls mirrored: it no longer goes the same way.
  const json otherInput = repacked([](ReplayFile& r) {
    // Mirrors each touch across the width and keeps its height: on a screen 400 wide, x 100
    // becomes 300. Frames without touches stay as they are.
    for (json& frame : r.input)
      if (frame.contains("touches"))
        for (json& t : frame["touches"]) t["x"] = r.screenWidth - t["x"].get<double>();
  });
  struct Case {
    const char* what;
    std::string chapter, stage;
    json entry, replays;
    // A part of the text the refusal must contain. Left empty, it accepts whatever reason is
    // given, as for the mirrored input, where the case does not pin down how the changed run
    // fails.
    std::string reason;
  };
  const std::vector<Case> cases{
      {"time altered", "2", "8", fasterTime, f.replays, "clears in"},
      {"score altered", "2", "8", higherScore, f.replays, "scores"},
      {"input changed", "2", "8", f.entry, otherInput, ""},
      {"other content", "2", "8", f.entry, repacked([](ReplayFile& r) { r.contentVersion = std::string(32, '0'); }),
       "recorded with content 0000"},
      {"other program", "2", "8", f.entry, repacked([](ReplayFile& r) { r.programVersion = "0.0.1"; }),
       "recorded by program version 0.0.1"},
      {"scene outside the content", "2", "8", f.entry, repacked([](ReplayFile& r) { r.scene = "/etc/hosts"; }),
       "is not one of the content"},
      {"other stage", "3", "8", f.entry, f.replays, "plays 2-8, the entry is of 3-8"},
      {"no replay", "2", "8", f.entry, nullptr, "without its replay"},
      {"not a packed replay", "2", "8", f.entry, {{"time", "eJz=bm90"}}, "not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string reason = verifier().VerifyRankingEntry(c.chapter, c.stage, c.entry, c.replays);
    // Needed beside the search below: an empty `reason` is found in every string, even in the
    // empty answer that means the entry stands.
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// A stage run from the menus carries the state it started in; the verifier takes it as
// outside input. The climb's own start written out (what a direct run starts with) stands;
// a start out of bounds, one the game never files, or one the player's record contradicts
// is refused with its reason.
TEST_F(ReplayVerifierTest, AReplaysStartStateIsCheckedLikeTheRestOfIt) {
  const Filed& f = ClimbEntry();
  ASSERT_TRUE(f.replays.contains("time"));
  // Kept as JSON rather than as a ReplayFile, so that the cases can write keys and types a proper
  // start state would not have.
  const json run = UnpackReplay(f.replays["time"].get<std::string>(), "time replay").ToJson();
  const json honest = {{"chapter", 2}, {"stage", 8}, {"easyMode", false}, {"debugStage", false},
                       {"items", {{"fullHealth", false}, {"star", false}}},
                       {"clock", {{"time", 0.0}, {"fixedTime", 0.0}, {"frame", 0}}}, {"random", {{"draws", 0}}}};
  // Puts the honest start into a copy of the run, then sets the one value the pointer names.
  // "/random/draws" replaces a value that is there, while "/lives" adds a new key. An empty
  // pointer leaves the start honest, and `value` is then ignored. PackText packs the text as it
  // stands, so the malformed start reaches the verifier.
  auto with = [&](const std::string& pointer, const json& value) {
    json r = run;
    r["start"] = honest;
    if (!pointer.empty()) r["start"][json::json_pointer(pointer)] = value;
    return json{{"time", PackText(r.dump())}};
  };
  // The control for the table below: with the honest start the entry stands, so each refusal there
  // comes from the one thing its case changes.
  EXPECT_EQ(verifier().VerifyRankingEntry("2", "8", f.entry, with("", nullptr)), "");

  json bonusEntry = f.entry;
  bonusEntry.erase("score");
  const json notEasy = {{"isEasyMode", false}};
  struct Case {
    const char* what;
    std::string chapter;
    json entry, replays;
    // The player's record to hold the start against, or null when the case supplies none.
    const json* player;
    std::string reason;
  };
  const std::vector<Case> cases{
      {"unknown key", "2", f.entry, with("/lives", 99), nullptr, "/start/lives: unknown key"},
      {"chapter out of range", "2", f.entry, with("/chapter", 0), nullptr, "/start/chapter"},
      {"stage not a number", "2", f.entry, with("/stage", "8"), nullptr, "/start/stage"},
      {"too many draws", "2", f.entry, with("/random/draws", StageStartState::MAX_DRAWS + 1), nullptr, "/start/random/draws"},
      {"physics clock ahead", "2", f.entry, with("/clock/fixedTime", 5.0), nullptr, "within one physics step"},
      {"an item beyond the two", "2", f.entry, with("/items/life", true), nullptr, "/start/items/life: unknown key"},
      {"easy mode in a chapter", "2", f.entry, with("/easyMode", true), nullptr, "starts in easy mode, which files no entry"},
      {"developer's clock", "2", f.entry, with("/debugStage", true), nullptr, "developer's stage clock"},
      {"another chapter claimed", "2", f.entry, with("/chapter", 3), nullptr, "plays 3-8, the entry is of 2-8"},
      {"easy mode the record lacks", "Bounus", bonusEntry,
       [&] {
         // Built by hand because two values change together, and `with` sets only one.
         json r = run;
         r["start"] = honest;
         r["start"]["chapter"] = 101;
         r["start"]["easyMode"] = true;
         return json{{"time", PackText(r.dump())}};
       }(),
       &notEasy, "the player's record is not in easy mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string reason = verifier().VerifyRankingEntry(c.chapter, "8", c.entry, c.replays, c.player);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// A stage of a downloaded package is named in its replay by its source under the content
// root; such a replay re-runs from that file, and a path out of the content stays refused.
TEST_F(ReplayVerifierTest, APackageStageIsNamedByItsSourceInTheContent) {
  ReplayFile r = ReplayFile::FromJson(ReadJsonFile((GameContent() / "certificates" / "3-1.replay.json").string()), "3-1");
  // The committed recording is given the verifier's own content version; a replay that names
  // another is refused for that before its scene could be tested.
  r.contentVersion = verifier().contentVersion();
  r.scene = "packages/stage/stage3/scenes/3-1.json";
  const RunVerdict v = verifier().Run(r);
  ASSERT_TRUE(v.ran()) << v.refused;
  EXPECT_TRUE(v.cleared);
  // Folds chapter and stage into one number, so 3-1 is 301 and a failure shows both at once.
  EXPECT_EQ(v.chapter * 100 + v.stage, 301);
  // Starts under packages/ like a proper source, but its two ".." steps lead above the content
  // root, so looking at the prefix alone would not be enough to refuse it.
  r.scene = "packages/../../scenes/x.json";
  EXPECT_FALSE(verifier().Run(r).ran());
}

TEST_F(ReplayVerifierTest, ARunBeyondItsBudgetsIsRefused) {
  const Filed& f = ClimbEntry();
  ASSERT_TRUE(f.replays.contains("time"));
  const ReplayFile run = UnpackReplay(f.replays["time"].get<std::string>(), "time replay");
  // Each budget is tried with the other left roomy: 100 frames with 20.0 of time, then 100000
  // frames with no time at all. The reason in the answer shows which limit was met.
  const RunVerdict frames = ReplayVerifier(VerifyBudget{100, 20.0}).Run(run);
  EXPECT_NE(frames.refused.find(std::to_string(run.frames) + " frames, more than the 100"), std::string::npos)
      << frames.refused;
  const RunVerdict slow = ReplayVerifier(VerifyBudget{100000, 0.0}).Run(run);
  EXPECT_NE(slow.refused.find("took longer than"), std::string::npos) << slow.refused;
  // The same run under the default budget goes through, so the two refusals above come from the
  // budgets and not from the run.
  const RunVerdict whole = verifier().Run(run);
  EXPECT_TRUE(whole.ran()) << whole.refused;
  EXPECT_TRUE(whole.cleared);
  EXPECT_EQ(whole.chapter * 100 + whole.stage, 208);
}

TEST(ReplayPack, PacksSmallAndUnpacksOnlyWhatIsWhole) {
  ReplayFile r;
  r.contentVersion = "c";
  r.programVersion = "p";
  r.scene = "tower-fixed";
  // Two thousand nearly identical frames, the repetitive kind of text that compresses well, which
  // the quarter-size bound below relies on.
  for (int f = 0; f < 2000; ++f) r.input.push_back({{"frame", f}, {"touches", json::array({{{"id", 0}, {"phase", "moved"}, {"x", f}, {"y", 5}}})}});
  const std::string packed = PackReplay(r);
  EXPECT_LT(packed.size(), r.ToJson().dump().size() / 4);
  EXPECT_EQ(UnpackReplay(packed, "x").ToJson(), r.ToJson());

  // A deflate stream of zeros far beyond the ceiling, packed as a replay would be.
  ReplayFile bomb = r;
  bomb.input = json::array();
  // A scene name of spaces, ten longer than the whole text may be, so the replay's text is over
  // the ceiling whatever else it holds, yet packs small.
  bomb.scene = std::string(MAX_REPLAY_TEXT_BYTES + 10, ' ');
  const std::string big = PackReplay(bomb);
  // Each text gets past the checks before the one it aims at. The truncated one is cut to a
  // multiple of four characters, 1004 giving 502 and then 500, so it is still well-formed base64
  // and fails only as a zlib stream. The run of "A" uses valid characters, so its length is what
  // refuses it.
  const std::vector<std::pair<std::string, std::string>> bad{
      {"", "not base64"},
      {"abc", "not base64"},
      {"ab=c", "not base64"},
      {packed.substr(0, packed.size() / 2 / 4 * 4), "not a whole zlib stream"},
      {big, "inflates beyond"},
      {std::string(MAX_PACKED_REPLAY_CHARS + 4, 'A'), "more than"},
      {"eyJhIjoxfQ==", "not a whole zlib stream"},  // base64 of plain JSON, not compressed
  };
  for (const auto& [text, reason] : bad) {
    // Some of these texts are very long, so the trace shows only their first 40 characters.
    SCOPED_TRACE(text.substr(0, 40));
    try {
      (void)UnpackReplay(text, "entry");
      // Reached only if nothing was thrown. An exception of another type than ContentError is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "unpacked";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace bh::test
