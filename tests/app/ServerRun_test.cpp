// The game against a real brindlehop-server: a scripted headless clear of "sandbox-goal"
// files its stars and its ranking entry on the server, and `brindlehop db get --server`
// shows them (the player's own record as the device of the run's data directory); a server
// that is down leaves the stage running.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "common/LocalServer.h"
#include "common/ProgramRun.h"
#include "common/TestWorld.h"

namespace bh::test {

namespace {
std::string StoredText(const std::filesystem::path& prefs, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT text FROM kv WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}
/// A loopback port nobody listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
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
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
  EXPECT_NE(run.err.find("Could not resolve all database dependencies: UnavailableNetwork: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("direct run: the database is not available; the stage runs without a player record"),
            std::string::npos) << run.err;
  EXPECT_NE(nlohmann::json::parse(run.out, nullptr, false)["frame"], nullptr) << "the run went on and dumped";
}

TEST(ServerRun, AScriptedClearFilesItsStarsAndRankingEntryOnTheServer) {
  LocalServer& server = LocalServer::Shared();
  if (!server.available()) {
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
  ASSERT_GE(secret.size(), 32u);
  EXPECT_EQ(run.err.find(secret), std::string::npos) << "the device secret is never logged";

  const ProgramResult stars = RunBrindlehop("db get Player/" + id + "/ClearStar --server " + server.url() +
                                                " --data-dir '" + data + "'", dir);
  ASSERT_EQ(stars.code, 0) << stars.err;
  EXPECT_EQ(nlohmann::json::parse(stars.out, nullptr, false),
            nlohmann::json::parse(R"({"2": {"3": {"clearStar1": true, "clearStar2": true, "clearStar3": true}}})"))
      << stars.out;
  const ProgramResult ranking = RunBrindlehop("db get Ranking/2/3 --server " + server.url(), dir);
  ASSERT_EQ(ranking.code, 0) << ranking.err;
  const auto entries = nlohmann::json::parse(ranking.out, nullptr, false);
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

}  // namespace bh::test
