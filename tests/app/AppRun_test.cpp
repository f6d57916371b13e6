// The whole application, headless, driven by scripted taps as a player would: the title,
// its login windows, and the menu it leaves for, on one data directory across starts.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ReplayPack.h"
#include "app/ReplayVerifier.h"
#include "common/AppScript.h"
#include "common/DumpQuery.h"
#include "common/PlayerDatabase.h"
#include "common/ProgramRun.h"
#include "common/TestWorld.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {
namespace {

class AppRun : public ::testing::Test {
 protected:
  /// One start of the application on the shared data directory; the dump of its end.
  nlohmann::json Run(const Script& script) {
    const auto input = dir_.path() / "input.json";
    std::ofstream(input) << script.dump();
    return Run(input, script.end());
  }
  nlohmann::json Run(const std::filesystem::path& input, long long frames) {
    ProgramResult r = RunBrindlehop("--headless --app --frames " + std::to_string(frames) + " --input '" +
                                        input.string() + "' --data-dir '" + data().string() + "'",
                                    dir_, "LANG=en_US.UTF-8 LC_ALL=");
    EXPECT_EQ(r.code, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << r.err;
    return dump;
  }
  [[nodiscard]] static std::vector<std::string> Scenes(const nlohmann::json& dump) {
    std::vector<std::string> names;
    if (dump.is_object())
      for (const auto& s : dump.value("scenes", nlohmann::json::array())) names.push_back(s.value("name", ""));
    return names;
  }
  std::string StoredPlayerId() { return SqliteKeyValueStore(data() / "prefs.sqlite").GetString("PLAYER_ID", ""); }
  [[nodiscard]] std::filesystem::path data() const { return dir_.path() / "data"; }

  TempDir dir_;
};

using Names = std::vector<std::string>;

TEST_F(AppRun, FirstStartPlaysWithoutLoginAndTheNextStartReadsTheSamePlayer) {
  auto first = Run(Script().Tap(START).Tap(LOGIN_NO_LOGIN).Tap(NO_LOGIN_OK));
  EXPECT_EQ(Scenes(first), (Names{"DontDestroyOnLoad", "UI"}));
  const std::string id = StoredPlayerId();
  ASSERT_FALSE(id.empty());
  nlohmann::json players = PlayersIn(data());
  ASSERT_EQ(players.size(), 1u) << players.dump();
  ASSERT_TRUE(players.contains(id));
  EXPECT_EQ(players[id]["life"], 10);
  EXPECT_EQ(players[id]["userName"], "Username is empty.");
  EXPECT_EQ(players[id]["language"], 1) << "English, from the device region";
  EXPECT_EQ(players[id]["loginMailAddress"], false);

  auto second = Run(Script().Tap(START));
  EXPECT_EQ(Scenes(second), (Names{"DontDestroyOnLoad", "UI"}));
  EXPECT_EQ(StoredPlayerId(), id);
  // The menu saves the record again (a newer "updatedAt"); everything else is the same.
  nlohmann::json again = PlayersIn(data());
  for (auto* p : {&again, &players})
    for (auto& [key, record] : p->items()) record.erase("updatedAt");
  EXPECT_EQ(again, players) << "read, not made again";
}

// A player without login attaches an e-mail account; on a new device (no stored player
// id) signing in with that account brings the same record back.
TEST_F(AppRun, AnAttachedEmailAccountBringsThePlayerBackOnANewDevice) {
  Run(Script().Tap(START).Tap(LOGIN_NO_LOGIN).Tap(NO_LOGIN_OK));
  const std::string anonymous = StoredPlayerId();
  const nlohmann::json record = PlayersIn(data())[anonymous];
  ASSERT_TRUE(record.is_object());

  auto transfer = Run(Script()
                          .Tap(ACCOUNT)
                          .Tap(MENU_DATA_TRANSFER)
                          .Tap(TRANSFER_REGISTER)
                          .SignIn("Runner@Example.com", "correct horse battery")
                          .Wait(20)
                          .Tap(MESSAGE_OK));
  EXPECT_EQ(Scenes(transfer), (Names{"DontDestroyOnLoad", "Title"})) << "the data transfer stays on the title";
  const std::string account = StoredPlayerId();
  ASSERT_FALSE(account.empty());
  ASSERT_NE(account, anonymous);
  nlohmann::json players = PlayersIn(data());
  ASSERT_EQ(players.size(), 1u) << "moved, not copied: " << players.dump();
  EXPECT_EQ(players[account]["createdAt"], record["createdAt"]);
  EXPECT_EQ(players[account]["loginMailAddress"], true);

  // A new device: the same services, nothing stored on the device.
  std::filesystem::remove(data() / "prefs.sqlite");
  auto signIn = Run(Script().Tap(START).Tap(LOGIN_MAIL).Tap(SELECT_EXIST).SignIn("runner@example.com", "correct horse battery").Wait(20).Tap(MESSAGE_OK));
  EXPECT_EQ(Scenes(signIn), (Names{"DontDestroyOnLoad", "UI"}));
  EXPECT_EQ(StoredPlayerId(), account);
  EXPECT_EQ(PlayersIn(data())[account]["createdAt"], record["createdAt"]);
}

// The committed road of a player who has played the tutorial: the title, the chapter slider
// (the first arrival opens no panel), chapter 1, stage 2's start window, the stage played
// to its goal by its clear certificate's touches, the rank lists and the result window, and
// back on chapter 1's map with the three new stars and the progress moved on. The clear
// places in the empty ranking: its entry carries the stage part of the run (from the
// stage's first frame, with the state the menus started it in), which a re-run from nothing
// stored brings to the entry's very clear time and score.
TEST_F(AppRun, TheTitleToStageOneTwoAndBackOnTheChapterMapWithItsStarsAndAVerifiedEntry) {
  const auto road = std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "app_title_map_1-2_clear_map.json";
  {
    // The stage part is the certificate's input from the stage's first frame on: a stage
    // certified again needs the road written again (docs/replays.md).
    const auto steps = nlohmann::json::parse(std::ifstream(road));
    const auto cert = nlohmann::json::parse(std::ifstream(GameContent() / "certificates" / "1-2.replay.json"))["input"];
    nlohmann::json part = nlohmann::json::array();
    for (const auto& s : steps)
      if (s["frame"].get<long long>() > ROAD_STAGE_FIRST_FRAME && part.size() < cert.size()) part.push_back(s);
    ASSERT_EQ(part.size(), cert.size());
    for (std::size_t i = 0; i < cert.size(); ++i) {
      nlohmann::json shifted = cert[i];
      shifted["frame"] = cert[i]["frame"].get<long long>() + ROAD_STAGE_FIRST_FRAME;
      ASSERT_EQ(part[i], shifted) << "the road's stage part no longer follows content/certificates/1-2";
    }
  }

  Run(Script().Tap(START).Tap(LOGIN_NO_LOGIN).Tap(NO_LOGIN_OK).Wait(100).Type(NAME_FIELD, "Runner").Tap(NAME_OK));
  const std::string id = StoredPlayerId();
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(PlayersIn(data())[id]["userName"], "Runner");
  {
    SqliteJsonDatabase db(data() / "database.sqlite", [](std::function<void()>, float) {});
    ASSERT_TRUE(db.UpdateNow({{{"Player", id, "stageProgress"}, "0-1"}})) << "the tutorial played";
  }

  const auto dump = Run(road, 900);
  EXPECT_EQ(Scenes(dump), (Names{"DontDestroyOnLoad", "UI"}));
  const nlohmann::json player = PlayersIn(data())[id];
  EXPECT_EQ(player["stageProgress"], "0-2");
  EXPECT_EQ(player["life"], 9) << "one life for the start";

  const auto& ui = SceneOf(dump, "UI");
  const std::string map = "Canvas/Menu/Stage/Body/Map";
  auto active = [&](const std::string& path) {
    const auto* o = ObjectAt(ui, path);
    return o && (*o)["activeInHierarchy"] == true;
  };
  auto sprite = [&](const std::string& path) -> std::string {
    const auto* o = ObjectAt(ui, path);
    if (!o) return "(no " + path + ")";
    for (const auto& c : (*o)["components"])
      if (c["type"] == "Image") return c["fields"]["sprite"];
    return "(no image)";
  };
  EXPECT_FALSE(active(map + "/Slider"));
  EXPECT_TRUE(active(map + "/Panels/Panel1")) << "chapter 1's panel";
  for (const char* star : {"Star1", "Star2", "Star3"})
    EXPECT_EQ(sprite(map + "/Panels/Panel1/Stage2/Stars/" + star), "sprites/map_star_got") << star;
  EXPECT_TRUE(active(map + "/Panels/Panel1/Stage2/Clear"));
  EXPECT_EQ(sprite(map + "/Panels/Panel1/Stage3"), "sprites/map_stage_next");
  EXPECT_EQ(sprite(map + "/Panels/Panel1/Stage4"), "sprites/map_stage_locked");

  const nlohmann::json entry = TreeIn(data(), "Ranking/1/2/" + id);
  const nlohmann::json replays = TreeIn(data(), "RankingReplay/1/2/" + id);
  ASSERT_TRUE(entry.is_object()) << entry.dump();
  ASSERT_TRUE(replays.is_object() && replays.contains("time")) << replays.dump().substr(0, 200);
  const ReplayFile stageRun = UnpackReplay(replays["time"].get<std::string>(), "time replay");
  EXPECT_EQ(stageRun.scene, "1-2");
  ASSERT_TRUE(stageRun.start.has_value()) << "a stage reached through the menus carries its start";
  EXPECT_EQ(stageRun.start->chapter * 100 + stageRun.start->stage, 102);
  EXPECT_GT(stageRun.start->frame, ROAD_STAGE_FIRST_FRAME - 10) << "the replay begins with the stage";
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  EXPECT_EQ(ReplayVerifier().VerifyRankingEntry("1", "2", entry, replays), "");
  ::unsetenv("BRINDLEHOP_CONTENT");
}

}  // namespace
}  // namespace bh::test
