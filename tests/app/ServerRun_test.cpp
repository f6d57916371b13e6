// The game against a real brindlehop-server: a scripted headless clear of "sandbox-goal"
// files its stars and its ranking entry on the server, and `brindlehop db get --server`
// shows them (the player's own record as the device of the run's data directory); a server
// that is down leaves the stage running. The road through the title and the menus files its
// clear's entry on a verifying server, and one whose replay claims another start is refused.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/ReplayPack.h"
#include "common/AppScript.h"
#include "common/LocalServer.h"
#include "common/ProgramRun.h"
#include "common/TestWorld.h"
#include "online/OnlineKeys.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {

namespace {
// Runs the game through its command line and judges it by exit code, output, error text and what
// the server then returns. Runs given the same data directory act as one device, because the
// player id and secret stay in its prefs.sqlite, where StoredText reads them; it gives an empty
// string when the file, row or text is missing. ClosedPort stands in for a server that is down,
// and WriteAsDevice sends writes the game itself would not make. The order matters in the menu
// test: name the player, store progress, play, then tamper.
std::string StoredText(const std::filesystem::path& prefs, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // If the prepare fails, st stays null, the calls on it return errors and out stays empty.
    sqlite3_prepare_v2(db, "SELECT text FROM kv WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The text belongs to the statement, so it is copied before the finalize. An SQL NULL comes
    // back as a null pointer, which a string cannot be assigned from.
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  // A failed open usually still hands out a handle that has to be closed, and closing a null one
  // does nothing.
  sqlite3_close(db);
  return out;
}
/// A loopback port nobody listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and the bind lets the system choose a free one. getsockname reads the
  // choice back, and as the socket never listens, connections to that port are refused.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}
/// Writes through the game's own client, as the device of `data` (its player and secret);
/// the server's error text, empty when the write was taken.
std::string WriteAsDevice(const std::string& url, const std::filesystem::path& data,
                          std::vector<std::pair<DbPath, nlohmann::json>> entries) {
  // The connection's callbacks are queued here and run by the loop below, on this thread.
  std::vector<std::function<void()>> posted;
  auto store = std::make_shared<SqliteKeyValueStore>(data / "prefs.sqlite");
  ServerConnection::Options o;
  o.makeSecret = false;
  // The lambda shares ownership of the store, so the raw pointer it returns stays valid while the
  // lambda exists.
  o.deviceStore = [store] { return store.get(); };
  auto server = std::make_shared<ServerConnection>(
      url, [&posted](std::function<void()> fn, float) { posted.push_back(std::move(fn)); }, o);
  auto db = std::make_shared<HttpJsonDatabase>(server, [store] { return store->GetString(PLAYER_ID_SAVE_NAME, ""); });
  // Unset means no answer yet, while an empty string means the write was taken. A plain string
  // could not tell the two apart.
  std::optional<std::string> error;
  db->Update(std::move(entries), [&](const std::string& e) { error = e; });
  while (!error && db->busy()) {
    // The queue is moved out first because a callback may post again, and growing the vector being
    // walked would invalidate the loop.
    auto batch = std::move(posted);
    posted.clear();
    for (auto& fn : batch) fn();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Reached without an answer when the database is no longer busy. The text is not empty, so it
  // cannot pass for a write that was taken.
  return error.value_or("no answer");
}
}  // namespace

TEST(ServerRun, AStageRunsThroughWithoutTheDatabaseWhenTheServerIsDown) {
  TempDir dir;
  const auto t0 = std::chrono::steady_clock::now();
  const ProgramResult run = RunBrindlehop("--headless --scene sandbox-goal --frames 60 --dump - --data-dir '" +
                                              (dir.path() / "data").string() + "' --server http://127.0.0.1:" +
                                              std::to_string(ClosedPort()),
                                          dir, "BRINDLEHOP_CONTENT='" + GameContent().string() + "'");
  EXPECT_EQ(run.code, 0) << run.err;
  // The limit covers the whole run, startup included, so waiting long on the dead server fails the
  // test.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
  EXPECT_NE(run.err.find("Could not resolve all database dependencies: UnavailableNetwork: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("direct run: the database is not available; the stage runs without a player record"),
            std::string::npos) << run.err;
  // A dump without "frame" reads as null here and fails the check.
  EXPECT_NE(nlohmann::json::parse(run.out, nullptr, false)["frame"], nullptr) << "the run went on and dumped";
}

TEST(ServerRun, AScriptedClearFilesItsStarsAndRankingEntryOnTheServer) {
  LocalServer& server = LocalServer::Shared();
  if (!server.available()) {
    // A server that is not installed skips the test, but one that is installed and still
    // unavailable fails it.
    if (server.notInstalled()) GTEST_SKIP() << server.skipReason();
    FAIL() << server.skipReason();
  }
  TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const std::string input = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "sandbox_goal_clear_to_menu.json").string();
  const ProgramResult run = RunBrindlehop("--headless --scene sandbox-goal --frames 420 --log --dump '" +
                                              (dir.path() / "dump.json").string() + "' --input '" + input +
                                              "' --data-dir '" + data + "' --server " + server.url(),
                                          dir, "BRINDLEHOP_CONTENT='" + GameContent().string() + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("DatabaseUrl: " + server.url()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
  const std::string id = StoredText(dir.path() / "data" / "prefs.sqlite", "PLAYER_ID");
  const std::string secret = StoredText(dir.path() / "data" / "prefs.sqlite", "SERVER_DEVICE_SECRET");
  ASSERT_FALSE(id.empty());
  // Guards the search below: an empty secret would be found at position 0 of whatever was logged.
  ASSERT_GE(secret.size(), 32u);
  EXPECT_EQ(run.err.find(secret), std::string::npos) << "the device secret is never logged";

  // The run's data directory makes this read the owner's. The ranking reads further down go
  // without it.
  const ProgramResult stars = RunBrindlehop("db get Player/" + id + "/ClearStar --server " + server.url() +
                                                " --data-dir '" + data + "'", dir);
  ASSERT_EQ(stars.code, 0) << stars.err;
  // Compared as parsed values, so spacing and key order do not matter, and output that is not JSON
  // is unequal instead of throwing.
  EXPECT_EQ(nlohmann::json::parse(stars.out, nullptr, false),
            nlohmann::json::parse(R"({"2": {"3": {"clearStar1": true, "clearStar2": true, "clearStar3": true}}})"))
      << stars.out;
  const ProgramResult ranking = RunBrindlehop("db get Ranking/2/3 --server " + server.url(), dir);
  ASSERT_EQ(ranking.code, 0) << ranking.err;
  const auto entries = nlohmann::json::parse(ranking.out, nullptr, false);
  // Must hold before entries[id] is used, which would add a null entry for a missing player.
  ASSERT_TRUE(entries.is_object() && entries.contains(id)) << ranking.out;
  EXPECT_EQ(entries[id]["score"], 950);
  EXPECT_EQ(entries[id]["clearTime"], 3);
  const ProgramResult top = RunBrindlehop("db query Ranking/2/3 --order-by score --last 1 --server " + server.url(), dir);
  ASSERT_EQ(top.code, 0) << top.err;
  EXPECT_TRUE(nlohmann::json::parse(top.out, nullptr, false).contains(id)) << top.out;

  // The record is its owner's only: without the device's secret the server refuses the read.
  const ProgramResult stranger = RunBrindlehop("db get Player/" + id + " --server " + server.url(), dir);
  EXPECT_EQ(stranger.code, 1);
  EXPECT_NE(stranger.err.find("Unauthenticated"), std::string::npos) << stranger.err;
}

// The road of AppRun (the title, chapter 1's map, stage 1-2 played by its certificate's
// touches, the rank lists) against a verifying server: the clear's entry is filed with the
// stage run's replay and stands; the same entry with a replay claiming easy mode, which the
// game never ranks in a chapter, is refused with that reason and changes nothing.
TEST(ServerRun, AClearThroughTheMenusFilesAVerifiedEntryAndATamperedStartIsRefused) {
  LocalServer& server = LocalServer::Shared();
  if (!server.available()) {
    if (server.notInstalled()) GTEST_SKIP() << server.skipReason();
    FAIL() << server.skipReason();
  }
  // The setting is passed as the process starts, so this test gets a process of its own; the
  // shared server above tells whether one can be run.
  const LocalServer::Process verifying = server.StartProcess("BRINDLEHOP_VERIFY_RANKINGS=1");
  ASSERT_FALSE(verifying.url.empty()) << "a verifying server process starts";
  const std::string url = verifying.url;
  TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  // Each call uses the same data directory, so the second run goes on as the player the first one
  // made. LC_ALL is emptied because a value inherited from the caller would outrank LANG.
  auto app = [&](const std::string& input, long long frames) {
    return RunBrindlehop("--headless --app --frames " + std::to_string(frames) + " --dump '' --input '" + input +
                             "' --data-dir '" + data.string() + "' --server " + url,
                         dir, "LANG=en_US.UTF-8 LC_ALL= BRINDLEHOP_CONTENT='" + GameContent().string() + "'");
  };
  const Script named = Script().Tap(START).Tap(LOGIN_NO_LOGIN).Tap(NO_LOGIN_OK).Wait(100).Type(NAME_FIELD, "Runner").Tap(NAME_OK);
  const std::string first = (dir.path() / "name.json").string();
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the game opens it.
  std::ofstream(first) << named.dump();
  const ProgramResult made = app(first, named.end());
  ASSERT_EQ(made.code, 0) << made.err;
  const std::string id = StoredText(data / "prefs.sqlite", "PLAYER_ID");
  ASSERT_FALSE(id.empty()) << made.err;
  // Written between the two runs, since the second one goes from the map into stage 1-2. An empty
  // result means the server took it.
  ASSERT_EQ(WriteAsDevice(url, data, {{{"Player", id, "stageProgress"}, "0-1"}}), "") << "the tutorial played";

  const auto road = std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "app_title_map_1-2_clear_map.json";
  // StageRunRecorder_test.cpp plays the same input file for 900 frames too, so a change to that
  // file touches both tests.
  const ProgramResult played = app(road.string(), 900);
  ASSERT_EQ(played.code, 0) << played.err;
  EXPECT_EQ(played.err.find("Unverified"), std::string::npos) << played.err;
  const ProgramResult ranking = RunBrindlehop("db get Ranking/1/2 --server " + url, dir);
  ASSERT_EQ(ranking.code, 0) << ranking.err;
  const auto entries = nlohmann::json::parse(ranking.out, nullptr, false);
  ASSERT_TRUE(entries.is_object() && entries.contains(id)) << ranking.out << played.err;
  // A copy, kept as the measure for the final read.
  const nlohmann::json entry = entries[id];
  EXPECT_EQ(entry["userName"], "Runner");
  const ProgramResult kept = RunBrindlehop("db get RankingReplay/1/2/" + id + " --server " + url, dir);
  ASSERT_EQ(kept.code, 0) << kept.err;
  const auto replays = nlohmann::json::parse(kept.out, nullptr, false);
  ASSERT_TRUE(replays.is_object() && replays.contains("time")) << kept.out.substr(0, 200);

  nlohmann::json tampered = UnpackReplay(replays["time"].get<std::string>(), "time replay").ToJson();
  // Without this check the assignment below would create a "start" holding nothing but easyMode,
  // and a refusal could have another cause.
  ASSERT_TRUE(tampered.contains("start"));
  tampered["start"]["easyMode"] = true;
  nlohmann::json faster = entry;
  // One less than the filed time, say 12 becoming 11, so a write that got through would show in
  // the last comparison.
  faster["clearTime"] = entry["clearTime"].get<int>() - 1;
  // Entry and replay go in a single update, and the replay is the game's own, repacked with one
  // field changed.
  const std::string refused =
      WriteAsDevice(url, data, {{{"Ranking", "1", "2", id}, faster},
                                         {{"RankingReplay", "1", "2", id}, {{"time", PackText(tampered.dump())}}}});
  // The reason is matched as well, so a refusal on other grounds does not pass.
  EXPECT_NE(refused.find("starts in easy mode, which files no entry"), std::string::npos) << refused;
  const ProgramResult after = RunBrindlehop("db get Ranking/1/2/" + id + " --server " + url, dir);
  EXPECT_EQ(nlohmann::json::parse(after.out, nullptr, false), entry) << "nothing written";
}

}  // namespace bh::test
