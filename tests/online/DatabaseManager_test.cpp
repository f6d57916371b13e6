/*
 * Checks the database manager against a world's services: player records, clear stars, rankings
 * with their replays, moves between player ids and deletion requests. A test usually calls the
 * manager, steps a few frames because answers come on later frames, and then reads the stored JSON
 * itself. The same player lives in three places, the database record, the manager's playerID and
 * playerData, and the id in the preferences, and many checks are about these staying in agreement.
 * The replay suite runs its cases on the embedded database and on a local server, so it keeps to
 * the database interface.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSetup.h"
#include "app/SubsystemRegistry.h"
#include "common/LocalServer.h"
#include "common/TestWorld.h"
#include "online/ClearStar.h"
#include "online/DatabaseManager.h"
#include "online/OnlineKeys.h"
#include "online/StageGemReceiver.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SignInService.h"
#include "platform/services/SqliteJsonDatabase.h"

namespace bh::test {

using nlohmann::json;
using Type = RankingData::RankingDataType;

/// Stands in for the running stage: counts the gems it takes.
struct GemCounter : StageGemReceiver {
  int gem = 0;
  bool running = true;
  // Returns whether the gems were taken. With running false nothing is counted, which lets a test
  // separate the payment from the filing of the stars.
  bool AddStageGem(int gems) override {
    if (running) gem += gems;
    return running;
  }
};

class DatabaseManagerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Log::SetEchoLevel(LogLevel::Assert);
    Start();
  }
  // Kept apart from SetUp so that a test can build a second world and manager over the same data
  // directory. A failed assertion in here leaves only this function; called from SetUp it also
  // keeps the test body from running.
  void Start() {
    MakeWorld();
    manager_ = &world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    Step(2);
    ASSERT_TRUE(manager_->isReady());
  }
  DatabaseManager& m() { return *manager_; }
  // The cast holds because this fixture's world runs on the embedded database; it gives the tests
  // ReadNow and UpdateNow, which answer without stepping frames.
  SqliteJsonDatabase& db() { return static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>()); }
  // A path with nothing stored reads as null, while a failed read gives a text, so a check against
  // nullptr cannot pass by a failed read.
  json Read(const DbPath& p) {
    auto s = db().ReadNow(p);
    return s ? s->value : json("read failed");
  }
  // Writes past the manager and at once, so a test can set up records the manager would not
  // produce itself.
  void Put(const DbPath& p, json v) { ASSERT_TRUE(db().UpdateNow({{p, std::move(v)}})); }
  DatabaseManager* manager_ = nullptr;
};

TEST_F(DatabaseManagerTest, NewPlayerWithoutLoginGetsTheNewRecordValues) {
  struct Case {
    std::string stored;
    int language;
  };
  // Stored "ja" becomes 0 and "en" becomes 1; no choice, or a language outside these two such as
  // "fr", becomes -1.
  for (const Case& c : {Case{"en", 1}, Case{"ja", 0}, Case{"", -1}, Case{"fr", -1}}) {
    SCOPED_TRACE(c.stored);
    // Also drops the id stored by the case before, so the id read below belongs to the player made
    // in this case.
    Prefs().DeleteAll();
    if (!c.stored.empty()) Prefs().SetString(LANGUAGE_SAVE_NAME, c.stored);
    m().CreatePlayerData();
    Step(2);
    const std::string id = Prefs().GetString(PLAYER_ID_SAVE_NAME, "");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id, m().playerID);
    json r = Read({"Player", id});
    EXPECT_EQ(r["life"], 10);
    EXPECT_EQ(r["gem"], 0);
    EXPECT_EQ(r["recoveryLifeItemNum"], 1);
    EXPECT_EQ(r["fullHealthItemNum"], 1);
    EXPECT_EQ(r["starItemNum"], 1);
    EXPECT_EQ(r["stageProgress"], "");
    EXPECT_EQ(r["language"], c.language);
    EXPECT_EQ(r["userName"], "Username is empty.");
    EXPECT_EQ(r["loginMailAddress"], false);
    EXPECT_EQ(r["createdAt"], r["updatedAt"]);
    ASSERT_TRUE(m().playerData);
    EXPECT_EQ(m().playerData->language, c.language);
  }
}

TEST_F(DatabaseManagerTest, FieldSaverWritesTheFieldAndUpdatedAt) {
  m().CreatePlayerData("p1", false);
  Step(2);
  // Replaces the time with a text no clock gives, so a rewrite shows even if it falls in the same
  // instant as the creation.
  Put({"Player", "p1", "updatedAt"}, "old");
  m().playerData->life = 7;
  m().playerData->SaveLife();
  m().playerData->userName = "kai";
  // Two savers run in the same frame, and both fields have to arrive: the second write must not
  // undo the first.
  m().playerData->SaveUserName();
  Step(2);
  json r = Read({"Player", "p1"});
  EXPECT_EQ(r["life"], 7);
  EXPECT_EQ(r["userName"], "kai");
  EXPECT_NE(r["updatedAt"], "old");
}

TEST(PlayerDataProgress, ChapterAndStageFromProgressText) {
  struct Case {
    const char* text;
    int chapter, stage;
  };
  // The text splits at the dash: "3-10" gives chapter 3 and stage 10, so parts of two digits must
  // be read whole. Empty progress gives 0 and 0.
  for (const Case& c : {Case{"3-10", 3, 10}, Case{"", 0, 0}, Case{"0-1", 0, 1}, Case{"10-0", 10, 0}}) {
    PlayerData d;
    d.stageProgress = c.text;
    EXPECT_EQ(d.GetChapterProgress(), c.chapter) << c.text;
    EXPECT_EQ(d.GetStageProgress(), c.stage) << c.text;
  }
}

TEST(PlayerDataJson, ReadsMissingKeysAsNewValuesAndRefusesWrongTypes) {
  auto d = PlayerData::FromJson(json::parse(R"({"life": 3, "userName": "kai"})"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->life, 3);
  // A key absent from the record takes the value of a new player, here 1 star item, and not zero.
  EXPECT_EQ(d->starItemNum, 1);
  // One value of the wrong type refuses the whole record; the other fields are not taken either.
  EXPECT_FALSE(PlayerData::FromJson(json::parse(R"({"life": "three"})")));
  EXPECT_FALSE(PlayerData::FromJson(json::parse("[1]")));
  // Round trip keeps every field, in field order.
  PlayerData full = PlayerData::New();
  full.gem = 12;
  full.admin = true;
  // Comparing the JSON of both sides covers each field that ToJson writes without naming them
  // here.
  EXPECT_EQ(PlayerData::FromJson(json(full.ToJson()))->ToJson(), full.ToJson());
  EXPECT_EQ(full.ToJson().begin().key(), "life");
}

TEST_F(DatabaseManagerTest, LoadingAPlayerTakesTheRecordOrFallsBackToTheCurrentOne) {
  // Language -1 stands for no choice yet. Loading fills it from the stored "ja" and saves 0 back
  // to the record, which the read below confirms.
  Put({"Player", "stored"}, {{"life", 4}, {"language", -1}});
  Prefs().SetString(LANGUAGE_SAVE_NAME, "ja");
  int finished = 0;
  m().SetupDatabasePlayerData("stored", [&] { ++finished; });
  Step(4);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(m().playerID, "stored");
  EXPECT_EQ(m().playerData->life, 4);
  EXPECT_EQ(Read({"Player", "stored", "language"}), 0);  // CheckLanguage saved the choice
  // A missing record falls back to the current player's, taken under the asked id.
  m().SetupDatabasePlayerData("mailUser", [&] { ++finished; });
  Step(3);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(m().playerID, "mailUser");
  EXPECT_EQ(Prefs().GetString(PLAYER_ID_SAVE_NAME, ""), "mailUser");
  // An unreadable record is not taken and the finish action is not called.
  Put({"Player", "broken"}, {{"life", "many"}});
  m().SetupDatabasePlayerData("broken", [&] { ++finished; });
  Step(3);
  // The count stays at 2 and the id at "mailUser": a refused record leaves the player taken before
  // it in place.
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(m().playerID, "mailUser");
}

TEST_F(DatabaseManagerTest, ClearStarsMergeAndPayTwoGemsPerNewStar) {
  m().CreatePlayerData("p1", false);
  auto stage = std::make_shared<GemCounter>();
  // The manager is not handed the stage; it reaches the gem receiver through the services, so it
  // must be registered before the first clear.
  world().services().Set<StageGemReceiver>(stage);
  struct Clear {
    bool s1, s2, s3;
    int gems;
    ClearStar stored;
  };
  // The rows build on each other, as the record is kept between them. In the third, star 1 is
  // already filed and star 2 is new, so the clear pays 2 gems and not 4; in the last, star 3 alone
  // is new and pays 2 again.
  const std::vector<Clear> clears{
      {true, false, false, 2, {true, false, false}},
      {false, false, false, 0, {true, false, false}},  // fewer stars never remove one
      {true, true, false, 2, {true, true, false}},     // only the missing star pays
      {true, true, true, 2, {true, true, true}},
  };
  for (const Clear& c : clears) {
    // Set back for each clear, so that the count holds this payment alone and not the sum.
    stage->gem = 0;
    m().SaveClearStar("2", "7", c.s1, c.s2, c.s3);
    Step(3);
    EXPECT_EQ(stage->gem, c.gems);
    EXPECT_EQ(Read({"Player", "p1", "ClearStar", "2", "7"}), json(c.stored.ToJson()));
  }
  // Clears of chapter 1 are not filed at all: even with three stars the chapter's node stays
  // absent.
  m().SaveClearStar("1", "1", true, true, true);
  Step(3);
  EXPECT_EQ(Read({"Player", "p1", "ClearStar", "1"}), nullptr);
  // Without a running stage the stars are still filed.
  stage->running = false;
  m().SaveClearStar("3", "1", true, false, false);
  Step(3);
  EXPECT_EQ(Read({"Player", "p1", "ClearStar", "3", "1", "clearStar1"}), true);

  std::vector<bool> answers;
  m().GetClearStar1("2", "7", [&](bool b) { answers.push_back(b); });
  m().GetClearStar3("3", "1", [&](bool b) { answers.push_back(b); });
  m().GetClearStar2("9", "9", [&](bool b) { answers.push_back(b); });
  Step(2);
  // The answers come in the order of the calls. Stage 2-7 has its first star, 3-1 was cleared
  // without its third, and 9-9 has no record, which counts as no star.
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
}

TEST_F(DatabaseManagerTest, UserNameTakenOnlyOnExactMatchIncludingOwnRecord) {
  m().CreatePlayerData("me", false);
  Step(2);
  Put({"Player", "me", "userName"}, "Kai");
  Put({"Player", "other", "userName"}, "Rin");
  std::map<std::string, bool> taken;
  // Besides the two taken names, the list tries another letter case, a mere beginning of a name
  // and a text shaped like a path. None of these may match.
  for (std::string name : {"Kai", "Rin", "kai", "Ri", "Kai/../other", ""})
    m().CheckDuplicationUserName(name, [&taken, name](bool t) { taken[name] = t; });
  EXPECT_TRUE(taken.empty());  // answers come on a later frame, never inside the call
  Step(2);
  // "Kai" is the asking player's own name and is still reported as taken, so a caller has to
  // handle an unchanged name itself.
  EXPECT_EQ(taken, (std::map<std::string, bool>{
                       {"Kai", true}, {"Rin", true}, {"kai", false}, {"Ri", false}, {"Kai/../other", false}, {"", false}}));
}

TEST_F(DatabaseManagerTest, MovingARecordKeepsItsStarsAndMarksTheMailLogin) {
  m().CreatePlayerData("guest", false);
  Step(2);
  // Stars sit below the player's node and are no field of playerData, so a move that rewrote only
  // the known fields would lose them.
  Put({"Player", "guest", "ClearStar", "2", "3"}, {{"clearStar1", true}, {"clearStar2", false}, {"clearStar3", true}});
  m().ChangePlayerID("mailUid");
  Step(3);
  EXPECT_EQ(Read({"Player", "guest"}), nullptr);
  json r = Read({"Player", "mailUid"});
  EXPECT_EQ(r["ClearStar"]["2"]["3"], json::parse(R"({"clearStar1":true,"clearStar2":false,"clearStar3":true})"));
  EXPECT_EQ(r["loginMailAddress"], true);
  EXPECT_EQ(r["life"], 10);
  EXPECT_EQ(m().playerID, "mailUid");
  EXPECT_EQ(Prefs().GetString(PLAYER_ID_SAVE_NAME, ""), "mailUid");
  // With no stored id a new mail record is made.
  Prefs().DeleteKey(PLAYER_ID_SAVE_NAME);
  // With no id in the preferences there is no record to move, so the call makes a new one under
  // the given id, already marked as a mail login.
  m().ChangePlayerID("fresh");
  Step(2);
  EXPECT_EQ(Read({"Player", "fresh", "loginMailAddress"}), true);
}

TEST_F(DatabaseManagerTest, DataTransferBringsThePlayerBackOnANewDevice) {
  // Starts a sign-up or a sign-in and steps up to five frames until the answer is in. Without an
  // answer the expectation fails and a default result is returned, so the caller's own check still
  // has something to read.
  auto call = [&](bool create, const std::string& email, const std::string& pw) {
    auto& auth = *world().services().Get<ISignInService>();
    std::optional<SignInResult> got;
    auto done = [&](const SignInResult& r) { got = r; };
    create ? auth.CreateUser(email, pw, done) : auth.SignIn(email, pw, done);
    for (int i = 0; i < 5 && !got; ++i) Step();
    EXPECT_TRUE(got) << "no answer";
    return got.value_or(SignInResult{});
  };
  m().CreatePlayerData();  // played without login
  Step(2);
  // 7 gems mark the record: a player newly made on the second device would have 0.
  m().RequestSaveDatabase("gem", 7);
  Step(2);
  const SignInResult made = call(true, "kai@example.com", "correct horse");
  ASSERT_TRUE(made.ok()) << made.message;
  // Moves the guest's record under the account's user id, which is the id that signing in on the
  // other device gives back.
  m().ChangePlayerID(made.user.userId);
  Step(3);

  Prefs().DeleteAll();  // a new device: nothing stored, the same services
  Prefs().Save();
  Start();
  // The address is written in other letter case than at sign-up and must still lead to the same
  // user id.
  const SignInResult back = call(false, "Kai@Example.com", "correct horse");
  ASSERT_TRUE(back.ok()) << back.message;
  EXPECT_EQ(back.user.userId, made.user.userId);
  bool finished = false;
  m().SetupDatabasePlayerData(back.user.userId, [&] { finished = true; });
  Step(2);
  ASSERT_TRUE(finished);
  EXPECT_EQ(m().playerData->gem, 7);
  EXPECT_TRUE(m().playerData->loginMailAddress);
  EXPECT_EQ(Prefs().GetString(PLAYER_ID_SAVE_NAME, ""), made.user.userId);
}

TEST_F(DatabaseManagerTest, DeletionRequestIsFiledAndCanBeCancelled) {
  m().CreatePlayerData("p1", false);
  const std::string id = m().SendDeleteAccountData();
  // The request's id is returned at once, before a frame is stepped; the record under it is read
  // after the write had time to land.
  ASSERT_FALSE(id.empty());
  Step(2);
  json r = Read({"account_delete_requests", id});
  EXPECT_EQ(r["user_id"], "p1");
  EXPECT_EQ(r["state"], "waiting_delete");
  EXPECT_TRUE(r["request_time"].is_string());
  // The id is kept in the preferences as well, so that a later run can still name the request it
  // wants to cancel.
  EXPECT_EQ(Prefs().GetString(ACCOUNT_DELETE_REQUEST_ID_NAME, ""), id);
  m().SendCancelDeleteAccountData(id);
  Step(2);
  EXPECT_EQ(Read({"account_delete_requests", id}), nullptr);
}

TEST_F(DatabaseManagerTest, PlayerIdsThatAreNotKeysAddressNothing) {
  Put({"Player", "victim", "life"}, 10);
  // Joined into a path, "victim/life" would point at a field inside another player's record; "a.b"
  // and "x]" hold characters that a key may not have. Each entry point that takes an id has to
  // refuse them on its own.
  for (std::string bad : {"victim/life", "a.b", "", "x]"}) {
    m().CreatePlayerData(bad, false);
    m().SetupDatabasePlayerData(bad, nullptr);
    m().ChangePlayerID(bad);
    m().SendCancelDeleteAccountData(bad);
  }
  // Sets the field directly, past the checks on the way in, so the three savers below must look at
  // the id themselves before they build a path from it.
  m().playerID = "victim/life";
  m().RequestSaveDatabase("life", 0);
  m().SaveClearStar("2", "1", true, true, true);
  m().SaveRankingData("2", "1", "x", 1, 1);
  Step(3);
  // Reads from the root: a stray write anywhere in the database would show, not just one on the
  // victim's record.
  EXPECT_EQ(Read({}), json::parse(R"({"Player":{"victim":{"life":10}}})"));
  EXPECT_NE(Prefs().GetString(PLAYER_ID_SAVE_NAME, ""), "victim/life");
}

TEST_F(DatabaseManagerTest, RankingEntryKeepsBestTimeAndBestScore) {
  m().CreatePlayerData("p1", false);
  struct Case {
    std::string chapter;
    json old;
    int time, score;
    json expected;
  };
  // Time and score are judged separately: against 80 and 500, a run of 90 and 700 keeps time 80
  // and takes score 700. The name is written only along with a better figure, so the run worse in
  // both leaves "old". Chapter 101 keeps no score, and there the time alone decides.
  const std::vector<Case> cases{
      {"2", nullptr, 80, 500, {{"clearTime", 80}, {"score", 500}, {"userName", "kai"}}},
      {"2", {{"clearTime", 80}, {"score", 500}, {"userName", "kai"}}, 90, 700, {{"clearTime", 80}, {"score", 700}, {"userName", "kai"}}},
      {"2", {{"clearTime", 80}, {"score", 500}, {"userName", "kai"}}, 60, 300, {{"clearTime", 60}, {"score", 500}, {"userName", "kai"}}},
      {"2", {{"clearTime", 80}, {"score", 500}, {"userName", "old"}}, 90, 400, {{"clearTime", 80}, {"score", 500}, {"userName", "old"}}},
      {"101", nullptr, 120, 999, {{"clearTime", 120}, {"userName", "kai"}}},
      {"101", {{"clearTime", 120}, {"userName", "kai"}}, 100, 5, {{"clearTime", 100}, {"userName", "kai"}}},
      {"101", {{"clearTime", 120}, {"userName", "kai"}}, 130, 5, {{"clearTime", 120}, {"userName", "kai"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old.dump() + " <- " + std::to_string(c.time) + "/" + std::to_string(c.score));
    // Chapter 101 is stored under the key "Bounus". The spelling is part of the stored data, so
    // changing it would cut off the entries already saved.
    const DbPath p{"Ranking", c.chapter == "101" ? "Bounus" : c.chapter, "4", "p1"};
    if (c.old.is_null()) db().UpdateNow({{p, nullptr}});
    else Put(p, c.old);
    m().SaveRankingData(c.chapter, "4", "kai", c.time, c.score);
    Step(3);
    EXPECT_EQ(Read(p), c.expected);
  }
  // Chapter 1 has no ranking, so its run leaves no entry.
  m().SaveRankingData("1", "1", "kai", 1, 1);
  Step(3);
  EXPECT_EQ(Read({"Ranking", "1"}), nullptr);
}

namespace {
/// A world whose database is the embedded one or a real brindlehop-server (not verifying),
/// stepped so that every answer arrives on the next frame either way.
class RankingReplayBackends : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the backend: false is the embedded database, true the server. A server
  // that is not installed skips the test, but one that is there and does not come up fails it, so
  // a broken server is not passed over in silence.
  void SetUp() override {
    Log::SetEchoLevel(LogLevel::Assert);
    WorldOptions o;
    o.contentRoot = FixtureContent();
    o.dataDir = data_.path();
    if (GetParam()) {
      LocalServer& s = LocalServer::Shared();
      if (!s.available()) {
        if (s.notInstalled()) GTEST_SKIP() << s.skipReason();
        FAIL() << s.skipReason();
      }
      o.server = s.url();
    }
    world_ = CreateGameWorld(o);
    manager_ = &world_->CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    Step(2);
    ASSERT_TRUE(manager_->isReady());
  }
  // The echo level is global to the process, so it is put back for the tests that run after this
  // one.
  void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The wait follows each frame, not the whole run of frames. A request made in answer to
      // another one thus gets its own answer within the same Step call, and fixed frame counts are
      // enough for both backends.
      world_->Step(1.0f / 60.0f);
      AwaitServiceAnswers(*world_);
    }
  }
  IJsonDatabase& db() { return *world_->services().Get<IJsonDatabase>(); }
  json Read(const DbPath& p) {
    std::optional<json> v;
    // The value stays unset until the callback runs, which separates a missing answer from an
    // answer of null for an empty path.
    db().Get(p, [&](const DataSnapshot& s) { v = s.value; });
    Step(2);
    return v ? *v : json("no answer");
  }
  // Declared before the world, so it is destroyed after it: the directory must outlast the
  // database that works in it.
  TempDir data_;
  std::unique_ptr<World> world_;
  DatabaseManager* manager_ = nullptr;
};
}  // namespace

// Each figure of an entry keeps the replay of the run that gave it, beside the entry; a
// new run that betters one figure writes only that figure's replay.
TEST_P(RankingReplayBackends, EachFigureKeepsTheReplayOfItsRun) {
  DatabaseManager& m = *manager_;
  m.CreatePlayerData("p1", false);
  Step(2);
  const DbPath entry{"Ranking", "2", "4", "p1"}, replays{"RankingReplay", "2", "4", "p1"};
  struct Case {
    const char* what;
    json oldEntry, oldReplays;
    int time, score;
    std::string replay;
    json expected;
  };
  const json old = {{"clearTime", 80}, {"score", 500}, {"userName", "kai"}};
  // A split entry has two runs behind it, "T" for the time and "S" for the score. An entry with
  // "time" alone has one run that gave both figures.
  const json split = {{"time", "T"}, {"score", "S"}};
  // Old figures are 80 and 500. A run of 60 and 300 takes the time only: its "N" goes under
  // "time", and the old "O", which had served both, moves to "score" so that the score keeps its
  // run. A run better in both leaves one replay under "time", and the split is gone.
  const std::vector<Case> cases{
      {"first clear", nullptr, nullptr, 80, 500, "N", {{"time", "N"}}},
      {"better in both", old, {{"time", "O"}}, 60, 700, "N", {{"time", "N"}}},
      {"better in both than a split entry", old, split, 60, 700, "N", {{"time", "N"}}},
      {"faster, lower score", old, {{"time", "O"}}, 60, 300, "N", {{"time", "N"}, {"score", "O"}}},
      {"slower, higher score", old, {{"time", "O"}}, 90, 700, "N", {{"time", "O"}, {"score", "N"}}},
      {"faster than a split entry", old, split, 60, 300, "N", {{"time", "N"}, {"score", "S"}}},
      {"a higher score than a split entry", old, split, 90, 700, "N", {{"time", "T"}, {"score", "N"}}},
      {"worse in both", old, split, 90, 400, "N", split},
      {"a run without its replay", old, {{"time", "O"}}, 60, 700, "", nullptr},
      // A run without a replay drops only its own figure's: the other figure's stays, and
      // the score row shows no run rather than the time's.
      {"faster, without its replay", old, split, 60, 300, "", {{"score", "S"}}},
      {"a higher score, without its replay", old, {{"time", "O"}}, 90, 700, "", {{"time", "O"}, {"score", ""}}},
      {"faster than an entry without replays", old, nullptr, 60, 300, "N", {{"time", "N"}, {"score", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> reset;
    // Entry and replays are set in one update, so a case never starts with the figures of one row
    // and the replays of another. A null clears what the case before left.
    db().Update({{entry, c.oldEntry}, {replays, c.oldReplays}}, [&](const std::string& e) { reset = e; });
    Step(2);
    // Fails on an error and also when no answer came, since the optional is then still unset.
    ASSERT_EQ(reset, std::string());
    m.SaveRankingData("2", "4", "kai", c.time, c.score, c.replay);
    Step(6);
    EXPECT_EQ(Read(replays), c.expected);
  }
}

// The flag is turned into a name, so a failing test says which backend it ran on.
INSTANTIATE_TEST_SUITE_P(Both, RankingReplayBackends, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Server" : "Embedded"; });

TEST_F(DatabaseManagerTest, RankingsLoadFastestFirstAndHighestScoreLast) {
  // Players a and c share the time 75 but not the score, which shows how a tie is ordered: a stays
  // before c in the time list.
  Put({"Ranking", "3", "2"}, json::parse(R"({
    "a": {"clearTime": 75, "score": 100, "userName": "A"},
    "b": {"clearTime": 5, "score": 900, "userName": "B"},
    "c": {"clearTime": 75, "score": 400, "userName": "C"}})"));
  Put({"Ranking", "Bounus", "1"}, json::parse(R"({"z": {"clearTime": 61, "userName": "Z"}})"));
  int done = 0;
  m().SetupRankingData("3", "2", Type::TIME, [&] { ++done; });
  m().SetupRankingData("3", "2", Type::SCORE, [&] { ++done; });
  Step(2);
  ASSERT_EQ(done, 2);
  auto rows = [](const std::vector<RankingClientData>& l) {
    std::vector<std::string> out;
    for (auto& r : l) out.push_back(r.playerID + ":" + r.clearTime + ":" + std::to_string(r.score));
    return out;
  };
  // Seconds become minutes and seconds, 75 giving 01:15 and 5 giving 00:05. A time list leaves the
  // score at 0, and a score list leaves the time text blank.
  EXPECT_EQ(rows(m().rankingTimeDataList->list), (std::vector<std::string>{"b:00:05:0", "a:01:15:0", "c:01:15:0"}));
  EXPECT_EQ(rows(m().rankingScoreDataList->list), (std::vector<std::string>{"a::100", "c::400", "b::900"}));
  auto* sorted = m().rankingScoreDataList->GetSortedScoreRanking();
  ASSERT_TRUE(sorted);
  // The score list is held in ascending order, 100, 400, 900, and this call hands it out from the
  // top. On a time list or an empty list it gives null, so callers must check before use.
  EXPECT_EQ(rows(*sorted), (std::vector<std::string>{"b::900", "c::400", "a::100"}));
  EXPECT_EQ(m().rankingTimeDataList->GetSortedScoreRanking(), nullptr);

  m().SetupRankingData("101", "1", Type::TIME, [&] { ++done; });
  // A stage with no rows still calls back and leaves an empty list, so a waiting caller is
  // released.
  m().SetupRankingData("9", "9", Type::SCORE, [&] { ++done; });
  Step(2);
  EXPECT_EQ(done, 4);
  EXPECT_EQ(m().rankingTimeDataList->chapter, "Bounus");
  EXPECT_EQ(rows(m().rankingTimeDataList->list), (std::vector<std::string>{"z:01:01:0"}));
  EXPECT_TRUE(m().rankingScoreDataList->list.empty());
  EXPECT_EQ(m().rankingScoreDataList->GetSortedScoreRanking(), nullptr);

  // An unreadable row keeps the previous list and does not call back.
  Put({"Ranking", "3", "3", "bad"}, {{"clearTime", "slow"}, {"userName", "X"}});
  m().SetupRankingData("3", "3", Type::TIME, [&] { ++done; });
  Step(2);
  EXPECT_EQ(done, 4);
  // Time 61 of the bonus chapter was the last list loaded, and it is still the one held after the
  // unreadable row.
  EXPECT_EQ(m().rankingTimeDataList->chapter, "Bounus");
}

TEST_F(DatabaseManagerTest, ErrorsAndAssertionsReachTheCrashReporterWarningsDoNot) {
  Log::Error("lost the goal gate");
  Log::Assert(false, "stage root missing");
  Log::Warning("just a warning");
  Log::Info("plain");
  auto lines = JsonLinesFile::ReadAll(data_.path() / "crash_reports.jsonl");
  // Four messages were logged and two are reported: the warning and the information are left out.
  ASSERT_EQ(lines.size(), 2u);
  const std::string first = lines[0]["message"];
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(first.rfind("[Error] lost the goal gate\n--- stackTrace ---\n", 0), 0u) << first;
  // Longer than the bare heading, so something has to follow it as the stack trace.
  EXPECT_GT(first.size(), std::string("[Error] lost the goal gate\n--- stackTrace ---\n").size());
  EXPECT_EQ(std::string(lines[1]["message"]).rfind("[Assert] stage root missing\n--- stackTrace ---\n", 0), 0u);
}

TEST_F(DatabaseManagerTest, SecondManagerDestroysItselfAndTheFirstSurvivesSceneChanges) {
  auto& second = world().CreateObject("DatabaseManager2").AddComponent<DatabaseManager>();
  // Taken before the step, because the plain reference is no longer valid once the second manager
  // has destroyed itself.
  Ref<DatabaseManager> ref(&second);
  Step(1);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(DatabaseManager::Instance, &m());
  world().LoadSceneNow("basic");
  Step(1);
  EXPECT_EQ(DatabaseManager::Instance, &m());
}

TEST_F(DatabaseManagerTest, CorruptDatabaseMakesTheManagerUnavailableAndKeepsTheFile) {
  // The world goes first, so that its database is closed before the file is overwritten.
  world_.reset();
  const auto file = data_.path() / "database.sqlite";
  { std::ofstream(file, std::ios::binary) << "garbage"; }
  std::vector<std::string> errors;
  // Subscribed before the world is made, since the error is raised while the database is being
  // opened.
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view msg, std::string_view) {
    if (l == LogLevel::Error) errors.emplace_back(msg);
  });
  MakeWorld();
  auto& mgr = world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  Step(2);
  // A failed opening is an answer too: hasAnswer tells that the waiting is over, and isReady
  // whether the database can be used.
  EXPECT_TRUE(mgr.hasAnswer());
  EXPECT_FALSE(mgr.isReady());
  mgr.CreatePlayerData();
  Step(2);
  EXPECT_FALSE(mgr.playerData);
  bool named = false;
  for (auto& e : errors) named = named || e.find("Corrupt") != std::string::npos;
  EXPECT_TRUE(named);
  std::ifstream in(file, std::ios::binary);
  // The file still holds the same bytes, so neither the opening nor the attempt to create a player
  // replaced it with a new database.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "garbage");
}

TEST_F(DatabaseManagerTest, DirectRunSetsUpThePlayerAndKeepsItAcrossRuns) {
  // Ends the fixture's world and its manager first, so that the direct run sets up its own
  // instance.
  world_.reset();
  MakeWorld();
  PrepareGameForDirectRun(world());
  ASSERT_TRUE(DatabaseManager::Instance);
  ASSERT_TRUE(DatabaseManager::Instance->playerData);
  // Copied, because the manager that holds it goes away with the world on the next line.
  const std::string id = DatabaseManager::Instance->playerID;
  world_.reset();
  MakeWorld();
  PrepareGameForDirectRun(world());
  ASSERT_TRUE(DatabaseManager::Instance && DatabaseManager::Instance->playerData);
  EXPECT_EQ(DatabaseManager::Instance->playerID, id);
  // One record under "Player" after two runs: the second run found the stored player and did not
  // add another.
  EXPECT_EQ(db().ReadNow({"Player"})->children.size(), 1u);
}

}  // namespace bh::test
