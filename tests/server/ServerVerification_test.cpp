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

// The entry holds the figures of one clear; replays holds packed runs under the name of the figure
// they prove. Both stay null when the climb fails, and the asserts at the head of each test stop
// there.
struct Filed {
  json entry, replays;
};

// The climb's own filing: what a client sends for its clear of 2-8.
const Filed& Climb() {
  // The climb is a whole headless run, so it is done on first use and its result is shared by
  // every later call in this test process.
  static const Filed filed = [] {
    // The process id in the name keeps test programs running at the same time out of each other's
    // data.
    const auto data = std::filesystem::temp_directory_path() / ("bh-verify-climb-" + std::to_string(::getpid()));
    const RunOptions o = TowerClimbRun(data);
    Filed f;
    if (RunHeadless(o) == 0) {
      // The player ids are the keys one level down. Taking the first child's value drops the id,
      // so the tests can file the same clear under ids of their own.
      const json ranking = TreeIn(data, "Ranking/2/8"), replays = TreeIn(data, "RankingReplay/2/8");
      // begin() of an empty object has no value to read, so emptiness is checked along with the
      // type.
      if (ranking.is_object() && !ranking.empty() && replays.is_object() && !replays.empty())
        f = {ranking.begin().value(), replays.begin().value()};
    }
    // The values are already copied into f, so the directory can go whether or not the climb
    // succeeded.
    std::filesystem::remove_all(data);
    return f;
  }();
  return filed;
}

// Started on first use and held in a static, so the tests that call it share one verifying process
// until the program ends.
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

  // The replay is unpacked so that a case can change its content and pack it again. The result is
  // still a well-formed pack, so a refusal comes from what the run says and not from broken
  // encoding.
  const ReplayFile run = UnpackReplay(f.replays["time"].get<std::string>(), "time replay");
  // Each change is made on a copy, so every case starts from the honest run.
  auto repacked = [&](auto change) {
    ReplayFile r = run;
    change(r);
    return json{{"time", PackReplay(r)}};
  };
  json faster = f.entry, richer = f.entry;
  // The altered entries travel with the honest replays, so the re-run contradicts the claimed
  // figure. Doubling and adding one changes the score even if it was 0 (it becomes 1).
  faster["clearTime"] = f.entry["clearTime"].get<int>() - 5;
  richer["score"] = f.entry["score"].get<int>() * 2 + 1;
  struct Case {
    const char* what;
    std::vector<std::pair<std::vector<std::string>, json>> write;
    std::string reason;
  };
  // The reasons are fragments looked up in the message, so that figures and wording around them
  // may vary. The last row writes one field below the entry, which is refused because an entry can
  // only be checked as a whole.
  const std::vector<Case> refused{
      {"time altered", {{entry, faster}, {replays, f.replays}}, "clears in"},
      {"score altered", {{entry, richer}, {replays, f.replays}}, "scores"},
      {"input changed",
       {{entry, f.entry},
        {replays, repacked([](ReplayFile& r) {
           // Mirrors every touch from left to right: on a screen 1000 wide, x = 200 becomes 800.
           // The frames stay valid and keep their timing, but the run plays out differently.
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
    // A missing node reads as null. The check works for each row because all of them use alice's
    // paths and none may write.
    EXPECT_EQ(alice.Get(entry).body.value("value", json()), nullptr) << "nothing written";
    EXPECT_EQ(alice.Get(replays).body.value("value", json()), nullptr);
  }

  // The honest write comes last: an entry stored earlier would break the null checks above, and
  // the refusals would then be judged against a stored entry.
  const Reply honest = alice.Update({{entry, f.entry}, {replays, f.replays}});
  ASSERT_EQ(honest.status, 200) << honest.body.dump();
  EXPECT_EQ(alice.Get(entry).body.value("value", json()), f.entry);
  EXPECT_EQ(alice.Get(replays).body.value("value", json()), f.replays) << "everyone may read the replays";
}

// A new run that betters one figure of a stored entry writes that figure's replay only; the
// figure it keeps stands on its stored replay, which is not run again (here it could not be:
// it stands for the replay of an older program). Whatever the write changes is re-run.
TEST(ServerVerification, AMergedEntryIsCheckedOnTheFiguresItChanges) {
  BH_REQUIRE_SERVER();
  const Filed& f = Climb();
  ASSERT_TRUE(f.entry.is_object() && f.replays.contains("time"));
  ASSERT_FALSE(Verifying().url.empty());
  // These are the figures the replay really reaches. The cases place the stored entry around them:
  // t + 5 is a slower old time, sc - 100 a lower old score.
  const int t = f.entry["clearTime"].get<int>(), sc = f.entry["score"].get<int>();
  const json run = f.replays["time"];
  auto entry = [&](int time, int score) { return json{{"clearTime", time}, {"score", score}, {"userName", "kai"}}; };
  struct Case {
    const char* what;
    json storedEntry, storedReplays;
    json entry;
    std::vector<std::pair<std::string, json>> replays;  // "" the whole node, else one figure's key
    int status;
    json expected;  // the replays afterwards; or the reason's words when refused
  };
  // Here each figure has a replay of its own. A node with only "time" means that one run gave both
  // figures.
  const json split = {{"time", "OLD-T"}, {"score", "OLD-S"}};
  // In the first row the stored entry is (t + 5, sc + 100) and the new run reaches (t, sc). The
  // merged entry takes t from the run and keeps sc + 100, so only the time replay is sent and
  // OLD-S stays. In the second row the old run stood for both figures under "time"; as that key is
  // overwritten, the same write has to move it to "score". In the fourth row the whole node is
  // replaced, so both old replays disappear.
  const std::vector<Case> cases{
      {"a better time", entry(t + 5, sc + 100), split, entry(t, sc + 100), {{"time", run}}, 200,
       {{"time", run}, {"score", "OLD-S"}}},
      {"a better time, the old run gave both", entry(t + 5, sc + 100), {{"time", "OLD"}}, entry(t, sc + 100),
       {{"time", run}, {"score", "OLD"}}, 200, {{"time", run}, {"score", "OLD"}}},
      {"a better score", entry(t - 5, sc - 100), {{"time", "OLD"}}, entry(t - 5, sc), {{"score", run}}, 200,
       {{"time", "OLD"}, {"score", run}}},
      {"better in both", entry(t + 5, sc - 100), split, entry(t, sc), {{"", {{"time", run}}}}, 200, {{"time", run}}},
      {"neither: a new name only", entry(t, sc), {{"time", run}}, json{{"clearTime", t}, {"score", sc}, {"userName", "kai2"}},
       {}, 200, {{"time", run}}},
      {"a kept figure altered", entry(t + 5, sc + 100), split, entry(t, sc + 200), {{"time", run}}, 422, "score replay"},
      {"another stored run claimed for the score", entry(t + 5, sc + 100), split, entry(t, sc + 100),
       {{"time", run}, {"score", "OLD-T"}}, 422, "score replay"},
      {"the new run left to stand for the kept score", entry(t + 5, sc + 100), {{"time", "OLD"}}, entry(t, sc + 100),
       {{"time", run}}, 422, "scores"},
  };
  // The plain process accepts the made-up stored replays as they are. The other one must work on
  // the same data, since it judges each write against what was stored through the first.
  ServerClient plain(LocalServer::Shared().url()), verifying(Verifying().url);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // An id per row keeps the stored entries of different cases apart.
    const std::string id = "merge" + std::to_string(i);
    ASSERT_EQ(plain.Device(id).status, 200);
    // The token of the plain sign-in is reused, so both clients act as the same player and the
    // second process needs no sign-in.
    verifying.token = plain.token;
    const std::vector<std::string> at{"Ranking", "2", "8", id}, replays{"RankingReplay", "2", "8", id};
    ASSERT_EQ(plain.Update({{at, c.storedEntry}, {replays, c.storedReplays}}).status, 200) << "stored as before";
    std::vector<std::pair<std::vector<std::string>, json>> write{{at, c.entry}};
    // An empty key leaves the path at the player's node, which replaces it whole; any other key
    // goes one level deeper and leaves its sibling alone.
    for (const auto& [key, value] : c.replays) {
      auto path = replays;
      if (!key.empty()) path.push_back(key);
      write.emplace_back(path, value);
    }
    const Reply r = verifying.Update(write);
    ASSERT_EQ(r.status, c.status) << r.body.dump();
    if (c.status == 200) {
      EXPECT_EQ(plain.Get(at).body.value("value", json()), c.entry);
      // The whole node is read back, so a replay that should have been kept is compared as well as
      // the new one.
      EXPECT_EQ(plain.Get(replays).body.value("value", json()), c.expected);
    } else {
      // The three refusals differ in what they claim. sc + 200 is not the stored sc + 100, so the
      // score counts as changed and lacks its replay. OLD-T is stored, but for the time, so it
      // cannot serve the score. In the last row the new run would be the only replay left, and it
      // scores sc, not sc + 100.
      EXPECT_EQ(r.error(), "Unverified");
      EXPECT_NE(r.body.value("message", "").find(c.expected.get<std::string>()), std::string::npos) << r.body.dump();
      EXPECT_EQ(plain.Get(at).body.value("value", json()), c.storedEntry) << "nothing written";
      EXPECT_EQ(plain.Get(replays).body.value("value", json()), c.storedReplays);
    }
  }
}

TEST(ServerVerification, ABurstBeyondTheQueueIsTurnedAwayAtOnce) {
  BH_REQUIRE_SERVER();
  const Filed& f = Climb();
  ASSERT_TRUE(f.replays.contains("time"));
  // This test needs its own process because the queue length is set when a process starts.
  static LocalServer::Process one = LocalServer::Shared().StartProcess("BRINDLEHOP_VERIFY_RANKINGS=1 BRINDLEHOP_VERIFY_QUEUE=1");
  ASSERT_FALSE(one.url.empty());
  // Signed in first, so that the four entries arrive together (a re-run takes far longer).
  std::vector<std::unique_ptr<ServerClient>> clients;
  // Each task gets a client of its own, so no client is used from two threads.
  for (int i = 0; i < 4; ++i) {
    clients.push_back(std::make_unique<ServerClient>(one.url));
    ASSERT_EQ(clients.back()->Device("burst" + std::to_string(i)).status, 200);
  }
  std::vector<std::future<Reply>> burst;
  // launch::async gives every request its own thread; deferred tasks would run one after another
  // inside get() and never fill the queue. The index is captured by value because the loop goes on
  // changing it.
  for (int i = 0; i < 4; ++i)
    burst.push_back(std::async(std::launch::async, [&, i] {
      const std::string id = "burst" + std::to_string(i);
      return clients[i]->Update({{{"Ranking", "2", "8", id}, f.entry}, {{"RankingReplay", "2", "8", id}, f.replays}});
    }));
  // The exact split depends on timing, for example 1 written and 3 busy or 2 and 2. The sum of 4
  // rules out any third kind of answer.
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
