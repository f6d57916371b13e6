// A direct run never silently replaces the device's player: a stored id is kept whatever
// its record holds, and a lost device store does not mint a new player over existing ones.
#include <gtest/gtest.h>

#include <fstream>

#include "common/ProgramRun.h"
#include "online/OnlineKeys.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Each test runs the program on a temporary data directory and inspects or damages its stores
// between runs. The helpers open a store and close it again on return, so this process holds none
// open while the program runs.
class DirectRunPlayer : public ::testing::Test {
 protected:
  // The helpers open damaged stores on purpose, so the echo is cut down to asserts. The level is
  // global, which is why TearDown sets it back for the tests that follow.
  void SetUp() override { Log::SetEchoLevel(LogLevel::Assert); }
  void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }
  fs::path Data() const { return dir_.path() / "data"; }
  // Every call uses the same data directory, so a run finds what earlier runs and Write() left
  // there.
  ProgramResult Run() {
    return RunBrindlehop("--headless --scene sandbox --frames 2 --dump '" + (dir_.path() / "dump.json").string() +
                             "' --data-dir '" + Data().string() + "'",
                         dir_);
  }
  std::string StoredId() const {
    SqliteKeyValueStore prefs(Data() / "prefs.sqlite");
    return prefs.GetString(PLAYER_ID_SAVE_NAME, "");
  }
  // The callback handed to the database drops its work, which is fine here because ReadNow returns
  // its answer directly. A failed read yields a string, which contains no player id.
  json Players() const {
    SqliteJsonDatabase db(Data() / "database.sqlite", [](std::function<void()>, float) {});
    auto s = db.ReadNow({"Player"});
    return s ? s->value : json("read failed");
  }
  // Returns void because ASSERT_TRUE needs it; a failure ends this helper but not the test that
  // called it.
  void Write(const std::vector<std::pair<DbPath, json>>& entries) {
    SqliteJsonDatabase db(Data() / "database.sqlite", [](std::function<void()>, float) {});
    ASSERT_TRUE(db.UpdateNow(entries));
  }
  TempDir dir_;
};
}  // namespace

TEST_F(DirectRunPlayer, AnUnreadableFieldIsRepairedAloneAndTheIdIsKept) {
  ASSERT_EQ(Run().code, 0);
  const std::string id = StoredId();
  ASSERT_FALSE(id.empty());
  // The gems and the cleared star differ from a fresh record, so they show that a repair touches
  // only the bad field and does not rebuild the whole record.
  Write({{{"Player", id, "gem"}, 41}, {{"Player", id, "ClearStar", "2", "3", "clearStar1"}, true}});
  // The bad values are of the wrong type or out of range: 1099511627776 is 2 to the 40th, too
  // large for a 32-bit integer. The repaired value is the one the program must write back to the
  // database.
  struct Case {
    const char* field;
    json bad;
    json repaired;
  } cases[] = {
      {"life", "three", 10},
      {"life", 1e308, 10},
      {"starItemNum", 1099511627776LL, 1},
      {"userName", json::array({1}), "Username is empty."},
      {"isEasyMode", 1, false},
  };
  // The cases share one record. Each starts from the previous repair, so only its own field is
  // unreadable when the program reads the record.
  for (const Case& c : cases) {
    Write({{{"Player", id, c.field}, c.bad}});
    const ProgramResult r = Run();
    EXPECT_EQ(r.code, 0) << c.field;
    EXPECT_NE(r.err.find("player record " + id + ": unreadable field(s) " + c.field), std::string::npos) << r.err;
    EXPECT_EQ(StoredId(), id) << c.field;
    const json players = Players();
    ASSERT_EQ(players.size(), 1u) << "no second player: " << players.dump();
    EXPECT_EQ(players[id][c.field], c.repaired) << c.field;
    EXPECT_EQ(players[id]["gem"], 41) << "what read is kept";
    EXPECT_EQ(players[id]["ClearStar"]["2"]["3"]["clearStar1"], true);
  }

  // A lost record is made again under the same id.
  {
    SqliteJsonDatabase db(Data() / "database.sqlite", [](std::function<void()>, float) {});
    // Writing null removes the record, while the id in the device store stays.
    ASSERT_TRUE(db.UpdateNow({{{"Player", id}, nullptr}}));
  }
  const ProgramResult r = Run();
  EXPECT_NE(r.err.find("player record " + id + " is missing"), std::string::npos) << r.err;
  EXPECT_EQ(StoredId(), id);
  EXPECT_EQ(Players()[id]["life"], 10);
}

// The database still holds the player but the id that pointed to it is gone. The program must then
// play without a record, since a new id would orphan the existing player.
TEST_F(DirectRunPlayer, ALostDeviceStoreMakesNoNewPlayerOverExistingOnes) {
  ASSERT_EQ(Run().code, 0);
  const std::string id = StoredId();
  ASSERT_FALSE(id.empty());
  const fs::path prefs = Data() / "prefs.sqlite";
  // Three kinds of damage: an empty file, 4096 bytes that are no database, and 15 bytes of the
  // 16-byte SQLite header.
  struct Case {
    const char* what;
    std::string contents;
  } cases[] = {{"0-byte", ""}, {"garbage", std::string(4096, 'x')}, {"truncated header", "SQLite format 3"}};
  for (const Case& c : cases) {
    // Journals and set-aside copies from the previous case would carry its state into this one.
    // Removing a file that does not exist is no error.
    for (const char* side : {"", "-wal", "-shm", ".corrupt", ".corrupt-wal", ".corrupt-shm"}) fs::remove(prefs.string() + side);
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // the program starts.
    std::ofstream(prefs, std::ios::binary) << c.contents;
    const ProgramResult r = Run();
    EXPECT_EQ(r.code, 0) << c.what;
    EXPECT_NE(r.err.find("plays without a player record and saves nothing"), std::string::npos) << c.what << ": " << r.err;
    const json players = Players();
    EXPECT_EQ(players.size(), 1u) << c.what << ": " << players.dump();
    EXPECT_TRUE(players.contains(id)) << c.what;
    EXPECT_EQ(StoredId(), "") << c.what << ": no new id stored";
    // Still so on the next run, while the unreadable store is kept aside.
    EXPECT_NE(Run().err.find("plays without a player record"), std::string::npos) << c.what;
    EXPECT_EQ(Players().size(), 1u) << c.what;
  }
}

}  // namespace bh::test
