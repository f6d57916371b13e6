// A child that plays and saves is killed at random moments. Whatever moment it dies at,
// every store opens sound, the player record is whole and keeps its id, and the combo file
// is one complete version of the table.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/GameSetup.h"
#include "common/TestWorld.h"
#include "online/DatabaseManager.h"
#include "online/OnlineKeys.h"
#include "platform/core/JsonFile.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"
#include "stage/GameDataController.h"

namespace bh::test {

namespace fs = std::filesystem;

namespace {
constexpr int KILLS = 12;
constexpr int STAGES = 5;  // the child cycles its combo records over these stage numbers

// `ready` gets one byte once the child is in its save loop.
[[noreturn]] void PlayAndSave(const fs::path& data, int ready) {
  Log::SetEchoLevel(LogLevel::Exception);
  WorldOptions o;
  o.contentRoot = GameContent();
  o.dataDir = data;
  auto world = CreateGameWorld(o);
  PrepareDirectSceneRun(*world, "sandbox");
  world->LoadSceneNow("sandbox");
  GameDataController& combos = GameDataController::instance();
  combos.DataLoad();
  // The parent expects combos and gems that never go back from one child to the next, so this
  // child carries on one past the highest stored combo: after 41 it starts at 42. The table has to
  // be loaded before this.
  int next = 0;
  for (const auto& r : combos.m_maxComboDataList) next = std::max(next, r.maxCombo + 1);
  const char byte = 1;
  (void)!::write(ready, &byte, 1);
  for (int i = next;; ++i) {
    combos.MaxComboDataInput("kill", i % STAGES, i);
    // Until the player's record is there the loop saves combos alone and keeps stepping the world.
    if (DatabaseManager* m = DatabaseManager::Instance; m && m->playerData) {
      m->playerData->gem = i;
      m->playerData->SaveGem();
      if (i % 7 == 0) m->SaveClearStar("2", std::to_string(i % 10 + 1), true, i % 2 == 0, false);
    }
    world->Step(1.0f / 60.0f);
  }
}

// Gives SQLite's own verdict on the file, "ok" when it is sound. Opening without the create flag
// keeps a missing file from turning into a new empty database, and write access lets SQLite
// recover from a journal that a killed process left. A failed open, prepare or step leaves "cannot
// open".
std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string out = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// The table after write number i holds, for each stage, the last i' <= i written for it.
::testing::AssertionResult OneVersion(const nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("comboDataList") || !doc["comboDataList"].is_array())
    return ::testing::AssertionFailure() << "not a combo table: " << doc.dump();
  const auto& list = doc["comboDataList"];
  int last = -1;
  for (const auto& r : list) last = std::max(last, r.value("maxCombo", -1));
  // Before the fifth write fewer stages have a record: with last = 2 there are three, for stages 0
  // to 2.
  if (static_cast<int>(list.size()) != std::min(last + 1, STAGES))
    return ::testing::AssertionFailure() << "records missing: " << doc.dump();
  for (const auto& r : list) {
    const int stage = r.value("stageNum", -1), combo = r.value("maxCombo", -1);
    // Steps back from last to the nearest number that falls on this stage. With last = 12, stage 2
    // expects 12, stage 4 expects 12 - 3 = 9 and stage 3 expects 12 - 4 = 8. Adding STAGES keeps
    // the remainder in 0..4 when stage is above last.
    const int expect = last - ((last - stage) % STAGES + STAGES) % STAGES;
    if (r.value("storyName", "") != "kill" || combo != expect)
      return ::testing::AssertionFailure() << "a mix of versions: " << doc.dump();
  }
  return ::testing::AssertionSuccess();
}
}  // namespace

TEST(KillDuringSave, EveryStoreIsWholeAfterAKillAtAnyMoment) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> delayMs(20, 250);
  std::string playerId;
  int lastGem = -1, lastCombo = -1;
  // All rounds share one data folder, so each child starts from what the killed one before it
  // left.
  for (int k = 0; k < KILLS; ++k) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      // Does not return, so the child never runs the parent's checks below.
      PlayAndSave(data, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // Even kills count from the start (start-up included, however slow the machine); odd
    // ones from the save loop, so that saves are hit whatever the machine's load.
    if (k % 2 == 1) {
      // poll also returns 1 when the child dies and its end of the pipe closes; that case is
      // caught by the WIFSIGNALED check after waitpid.
      pollfd p{pipeFds[0], POLLIN, 0};
      ASSERT_EQ(::poll(&p, 1, 60000), 1) << "kill " << k << ": the child never reached its save loop";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    ::kill(child, SIGKILL);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k << ": the child stopped by itself";

    for (const char* store : {"prefs.sqlite", "database.sqlite"})
      if (fs::exists(data / store)) {
        EXPECT_EQ(IntegrityOf(data / store), "ok") << "kill " << k << ": " << store;
      }
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite.corrupt")) << "kill " << k;

    // prefs and db are local to the round and destroyed before the next fork, since an SQLite
    // connection must not be carried into a child process.
    SqliteKeyValueStore prefs(data / "prefs.sqlite");
    const std::string id = prefs.GetString(PLAYER_ID_SAVE_NAME, "");
    // Once an id has been seen, an empty one fails here as well.
    if (!playerId.empty()) {
      EXPECT_EQ(id, playerId) << "kill " << k << ": the device's player changed";
    }
    if (!id.empty()) {
      playerId = id;
      SqliteJsonDatabase db(data / "database.sqlite", [](std::function<void()>, float) {});
      const auto snap = db.ReadNow({"Player", id});
      ASSERT_TRUE(snap.has_value()) << "kill " << k;
      // A kill may fall between storing the id and storing the record, so an id without a record
      // is accepted.
      if (snap->exists) {
        const auto record = PlayerData::FromJson(snap->value);
        ASSERT_TRUE(record.has_value()) << "kill " << k << ": " << snap->value.dump();
        for (const char* key : {"life", "gem", "userName", "createdAt", "updatedAt"})
          EXPECT_TRUE(snap->value.contains(key)) << "kill " << k << ": record lacks " << key;
        // Equal is allowed, because a kill during start-up leaves the gem of the round before.
        EXPECT_GE(record->gem, lastGem) << "kill " << k << ": a committed save was lost";
        lastGem = record->gem;
      }
    }

    const fs::path comboFile = data / GameDataController::JSON_DATA_FILE_PATH;
    if (fs::exists(comboFile)) {
      const std::string text = ReadBoundedFile(comboFile);
      if (!text.empty()) {
        nlohmann::json doc;
        ASSERT_NO_THROW(doc = ParseJsonText(text, "combo")) << "kill " << k << ": " << text;
        EXPECT_TRUE(OneVersion(doc)) << "kill " << k;
        int last = -1;
        for (const auto& r : doc["comboDataList"]) last = std::max(last, r.value("maxCombo", -1));
        EXPECT_GE(last, lastCombo) << "kill " << k << ": the combo file went back";
        lastCombo = last;
      }
    }
  }
  // The checks in the loop are skipped for files and ids that do not exist yet, so these two keep
  // the test from passing without having checked anything.
  EXPECT_FALSE(playerId.empty()) << "no kill came late enough for a player to exist";
  EXPECT_GT(lastCombo, 0) << "no kill came late enough for a combo save";
}

}  // namespace bh::test
