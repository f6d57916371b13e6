// A server process killed in the middle of a multi-path update: PostgreSQL rolls the open
// transaction back, so the tree holds all of the update or none of it.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "server/ServerClient.h"

namespace bh::test {
namespace {

using nlohmann::json;

/// Transactions of the server left open between two statements (the test pause).
int OpenTransactions() {
  PGconn* c = PQconnectdb(LocalServer::Shared().databaseUrl().c_str());
  int n = -1;
  if (PQstatus(c) == CONNECTION_OK) {
    PGresult* r = PQexec(c, "SELECT count(*) FROM pg_stat_activity WHERE state = 'idle in transaction' AND datname = current_database()");
    if (PQresultStatus(r) == PGRES_TUPLES_OK) n = std::atoi(PQgetvalue(r, 0, 0));
    PQclear(r);
  }
  PQfinish(c);
  return n;
}

TEST(ServerCrash, KilledDuringAMultiPathUpdateLeavesAllOrNothing) {
  BH_REQUIRE_SERVER();
  ServerClient main(LocalServer::Shared().url());
  ASSERT_EQ(main.Device("p1").status, 200);
  ASSERT_EQ(main.Set({"Player", "p1"}, json{{"life", 1}, {"coins", 1}}).status, 200);

  // This process sleeps after the first entry of an update, inside its transaction.
  auto doomed = LocalServer::Shared().StartProcess("BRINDLEHOP_TEST_PAUSE_IN_UPDATE_MS=20000");
  ASSERT_FALSE(doomed.url.empty());
  ServerClient victim(doomed.url);
  victim.token = main.token;
  const std::vector<std::pair<std::vector<std::string>, json>> update = {
      {{"Player", "p1", "life"}, 2}, {{"Player", "p1", "coins"}, 2}, {{"Ranking", "1", "1-1", "p1"}, json{{"score", 2}}}};
  std::thread call([&] { (void)victim.Update(update); });
  bool paused = false;
  for (int i = 0; i < 200 && !paused; ++i) {
    paused = OpenTransactions() > 0;
    if (!paused) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(paused) << "the update never reached its pause";
  ASSERT_EQ(kill(doomed.pid, SIGKILL), 0);
  call.join();

  // Nothing of it: the first entry was written inside the transaction only.
  Reply after = main.Get({"Player", "p1"});
  EXPECT_EQ(after.body["value"], json({{"life", 1}, {"coins", 1}}));
  EXPECT_FALSE(main.Get({"Ranking", "1", "1-1", "p1"}).body["exists"]);
  // The killed transaction holds no lock: the same update through a live process applies whole.
  ASSERT_EQ(main.Update(update).status, 200);
  EXPECT_EQ(main.Get({"Player", "p1"}).body["value"], json({{"life", 2}, {"coins", 2}}));
  EXPECT_EQ(main.Get({"Ranking", "1", "1-1", "p1", "score"}).body["value"], 2);
}

TEST(ServerCrash, PostgreSQLDownAnswersUnavailableAndTheServerRecovers) {
  BH_REQUIRE_SERVER();
  ServerClient c(LocalServer::Shared().url());
  ASSERT_EQ(c.Device("p1").status, 200);
  ASSERT_EQ(c.Set({"Player", "p1", "life"}, 1).status, 200);
  ASSERT_TRUE(LocalServer::Shared().StopDatabase());
  Reply down = c.Set({"Player", "p1", "life"}, 2);
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.error(), "Unavailable");
  EXPECT_EQ(c.Send("GET", "/v1/health").status, 503);
  ASSERT_TRUE(LocalServer::Shared().StartDatabase());
  // The connections PostgreSQL closed are replaced: the first request after the restart works.
  EXPECT_EQ(c.Get({"Player", "p1", "life"}).body["value"], 1) << "the refused write changed nothing";
  EXPECT_EQ(c.Set({"Player", "p1", "life"}, 3).status, 200);
  EXPECT_EQ(c.Get({"Player", "p1", "life"}).body["value"], 3);
}

}  // namespace
}  // namespace bh::test
