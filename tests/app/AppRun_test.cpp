// The whole application, headless, driven by scripted taps as a player would: the title,
// its login windows, and the menu it leaves for, on one data directory across starts.
#include <gtest/gtest.h>

#include <fstream>

#include "common/DumpQuery.h"
#include "common/PlayerDatabase.h"
#include "common/ProgramRun.h"
#include "common/TestWorld.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {
namespace {

// Screen points (1080 x 1920, origin bottom-left) of the title's controls.
struct Point {
  float x, y;
};
constexpr Point START{540, 700}, ACCOUNT{540, 480};
constexpr Point LOGIN_MAIL{540, 1000}, LOGIN_NO_LOGIN{540, 790};
constexpr Point NO_LOGIN_OK{760, 730};
constexpr Point SELECT_NEW{540, 1070}, SELECT_EXIST{540, 880};
constexpr Point MAIL_EMAIL{540, 1100}, MAIL_PASSWORD{540, 940}, MAIL_LOGIN{760, 700};
constexpr Point MESSAGE_OK{540, 760};
constexpr Point MENU_DATA_TRANSFER{540, 1090};
constexpr Point TRANSFER_REGISTER{540, 870};
constexpr Point NAME_FIELD{540, 957}, NAME_OK{540, 713};
constexpr int COVER_GONE = 150;  // the loading cover is gone about 2 s after the text table
constexpr long long ROAD_STAGE_FIRST_FRAME = 362;  // stage 1-2 is loaded by then on the committed road

/// A script of taps (pressed one frame, released the next) and typed text, 10 frames apart.
class Script {
 public:
  explicit Script(long long first = COVER_GONE) : frame_(first) {}
  Script& Tap(Point p) {
    steps_.push_back({{"frame", frame_}, {"touches", {{{"id", 0}, {"phase", "began"}, {"x", p.x}, {"y", p.y}}}}});
    steps_.push_back({{"frame", frame_ + 1}, {"touches", {{{"id", 0}, {"phase", "ended"}, {"x", p.x}, {"y", p.y}}}}});
    frame_ += 10;
    return *this;
  }
  Script& Type(Point field, const std::string& text) {
    Tap(field);
    steps_.push_back({{"frame", frame_}, {"text", text}});
    frame_ += 10;
    return *this;
  }
  /// The form of the e-mail window, then its login button.
  Script& SignIn(const std::string& email, const std::string& password) {
    return Type(MAIL_EMAIL, email).Type(MAIL_PASSWORD, password).Tap(MAIL_LOGIN);
  }
  Script& Wait(int frames) {
    frame_ += frames;
    return *this;
  }
  [[nodiscard]] long long end() const { return frame_ + 30; }
  [[nodiscard]] std::string dump() const { return steps_.dump(); }

 private:
  long long frame_;
  nlohmann::json steps_ = nlohmann::json::array();
};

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
// back on chapter 1's map with the three new stars and the progress moved on.
TEST_F(AppRun, TheTitleToStageOneTwoAndBackOnTheChapterMapWithItsStars) {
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
}

}  // namespace
}  // namespace bh::test
