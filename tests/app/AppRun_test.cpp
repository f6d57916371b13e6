// The whole application, headless, driven by scripted taps as a player would: the title,
// its login windows, and the menu it leaves for, on one data directory across starts.
#include <gtest/gtest.h>

#include <fstream>

#include "common/PlayerDatabase.h"
#include "common/ProgramRun.h"
#include "common/TestWorld.h"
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
constexpr int COVER_GONE = 150;  // the loading cover is gone about 2 s after the text table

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
    ProgramResult r = RunBrindlehop("--headless --app --frames " + std::to_string(script.end()) + " --input '" +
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
  EXPECT_EQ(PlayersIn(data()), players) << "read, not made again";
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

}  // namespace
}  // namespace bh::test
