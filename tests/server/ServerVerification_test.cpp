// Ranking entries on the server stand only on their replays: the climb of "tower-fixed"
// files 2-8 in the embedded database, and the entry it filed is sent to a server process
// that re-runs replays. The honest entry is written; an altered one is refused with its
// reason and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>

#include "app/HeadlessRunner.h"
#include "app/ReplayPack.h"
#include "common/PlayerDatabase.h"
#include "common/TowerClimb.h"
#include "server/ServerClient.h"

namespace bh::test {
namespace {

using nlohmann::json;

struct Filed {
  json entry, replays;
};

// The climb's own filing: what a client sends for its clear of 2-8.
const Filed& Climb() {
  static const Filed filed = [] {
    const auto data = std::filesystem::temp_directory_path() / ("bh-verify-climb-" + std::to_string(::getpid()));
    const RunOptions o = TowerClimbRun(data);
    Filed f;
    if (RunHeadless(o) == 0) {
      const json ranking = TreeIn(data, "Ranking/2/8"), replays = TreeIn(data, "RankingReplay/2/8");
      if (ranking.is_object() && !ranking.empty() && replays.is_object() && !replays.empty())
        f = {ranking.begin().value(), replays.begin().value()};
    }
    std::filesystem::remove_all(data);
    return f;
  }();
  return filed;
}

LocalServer::Process& Verifying() {
  static LocalServer::Process p = LocalServer::Shared().StartProcess("BRINDLEHOP_VERIFY_RANKINGS=1");
  return p;
}

}  // namespace

TEST(ServerVerification, OnlyTheEntryAsTheRunFiledItIsWritten) {
  BH_REQUIRE_SERVER();
  const Filed& f = Climb();
  ASSERT_TRUE(f.entry.is_object() && f.replays.contains("time")) << "the climb files its entry with its replay";
  ASSERT_FALSE(Verifying().url.empty()) << "a verifying server process starts";
  ServerClient alice(Verifying().url);
  ASSERT_EQ(alice.Device("alice").status, 200);
  const std::vector<std::string> entry{"Ranking", "2", "8", "alice"}, replays{"RankingReplay", "2", "8", "alice"};

  const ReplayFile run = UnpackReplay(f.replays["time"].get<std::string>(), "time replay");
  auto repacked = [&](auto change) {
    ReplayFile r = run;
    change(r);
    return json{{"time", PackReplay(r)}};
  };
  json faster = f.entry, richer = f.entry;
  faster["clearTime"] = f.entry["clearTime"].get<int>() - 5;
  richer["score"] = f.entry["score"].get<int>() * 2 + 1;
  struct Case {
    const char* what;
    std::vector<std::pair<std::vector<std::string>, json>> write;
    std::string reason;
  };
  const std::vector<Case> refused{
      {"time altered", {{entry, faster}, {replays, f.replays}}, "clears in"},
      {"score altered", {{entry, richer}, {replays, f.replays}}, "scores"},
      {"input changed",
       {{entry, f.entry},
        {replays, repacked([](ReplayFile& r) {
           for (json& frame : r.input)
             if (frame.contains("touches"))
               for (json& t : frame["touches"]) t["x"] = r.screenWidth - t["x"].get<double>();
         })}},
       "the time replay"},
      {"another content version",
       {{entry, f.entry}, {replays, repacked([](ReplayFile& r) { r.contentVersion = std::string(32, 'f'); })}},
       "recorded with content ffff"},
      {"no replays", {{entry, f.entry}}, "without its replays"},
      {"a field on its own", {{{"Ranking", "2", "8", "alice", "score"}, 999999}}, "written whole"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const Reply r = alice.Update(c.write);
    EXPECT_EQ(r.status, 422) << r.body.dump();
    EXPECT_EQ(r.error(), "Unverified");
    const std::string message = r.body.value("message", "");
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(alice.Get(entry).body.value("value", json()), nullptr) << "nothing written";
    EXPECT_EQ(alice.Get(replays).body.value("value", json()), nullptr);
  }

  const Reply honest = alice.Update({{entry, f.entry}, {replays, f.replays}});
  ASSERT_EQ(honest.status, 200) << honest.body.dump();
  EXPECT_EQ(alice.Get(entry).body.value("value", json()), f.entry);
  EXPECT_EQ(alice.Get(replays).body.value("value", json()), f.replays) << "everyone may read the replays";
}

TEST(ServerVerification, ABurstBeyondTheQueueIsTurnedAwayAtOnce) {
  BH_REQUIRE_SERVER();
  const Filed& f = Climb();
  ASSERT_TRUE(f.replays.contains("time"));
  static LocalServer::Process one = LocalServer::Shared().StartProcess("BRINDLEHOP_VERIFY_RANKINGS=1 BRINDLEHOP_VERIFY_QUEUE=1");
  ASSERT_FALSE(one.url.empty());
  // Signed in first, so that the four entries arrive together (a re-run takes far longer).
  std::vector<std::unique_ptr<ServerClient>> clients;
  for (int i = 0; i < 4; ++i) {
    clients.push_back(std::make_unique<ServerClient>(one.url));
    ASSERT_EQ(clients.back()->Device("burst" + std::to_string(i)).status, 200);
  }
  std::vector<std::future<Reply>> burst;
  for (int i = 0; i < 4; ++i)
    burst.push_back(std::async(std::launch::async, [&, i] {
      const std::string id = "burst" + std::to_string(i);
      return clients[i]->Update({{{"Ranking", "2", "8", id}, f.entry}, {{"RankingReplay", "2", "8", id}, f.replays}});
    }));
  int written = 0, busy = 0;
  for (auto& b : burst) {
    const Reply r = b.get();
    if (r.status == 200) ++written;
    if (r.status == 503 && r.error() == "Busy") ++busy;
  }
  EXPECT_GE(written, 1);
  EXPECT_GE(busy, 1) << "a queue of one takes one entry at a time";
  EXPECT_EQ(written + busy, 4);
}

}  // namespace bh::test
