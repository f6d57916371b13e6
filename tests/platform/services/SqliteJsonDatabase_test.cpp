#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "common/TestWorld.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/SqliteJsonDatabase.h"

namespace bh::test {

using nlohmann::json;

class JsonDatabase : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoLevel(LogLevel::Assert); }
  void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }
  std::filesystem::path File() const { return dir_.path() / "database.sqlite"; }
  /// A database whose answers go to a queue that the test drains (as the main loop would).
  std::shared_ptr<SqliteJsonDatabase> Open(SqliteJsonDatabase::Options o = {}) {
    return std::make_shared<SqliteJsonDatabase>(File(), [this](std::function<void()> fn, float delay) {
      queue_.push_back({delay, std::move(fn)});
    }, o);
  }
  /// Delivers answers in order of their latency (ties in call order).
  void Deliver() {
    auto q = std::move(queue_);
    queue_.clear();
    std::stable_sort(q.begin(), q.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, fn] : q) fn();
  }
  static json Value(SqliteJsonDatabase& db, const std::string& path) {
    auto s = db.ReadNow(SplitDbPath(path));
    return s ? s->value : json("read failed");
  }
  TempDir dir_;
  std::vector<std::pair<float, std::function<void()>>> queue_;
};

TEST_F(JsonDatabase, WritesLandAsATreeAndSurviveReopening) {
  {
    auto db = Open();
    db->Set({"Player", "p1"}, {{"life", 10}, {"userName", "kai"}, {"ClearStar", {{"2", {{"3", {{"clearStar1", true}}}}}}}});
    db->Update({{{"Player", "p1", "life"}, 9}, {{"Player", "p1", "updatedAt"}, "now"}});
    db->Set({"Player", "p2"}, {{"life", 4}});
    db->Remove({"Player", "p2"});
    db->Set({"Player", "p3", "empty"}, json::object());  // {} is no node
    Deliver();
  }
  auto db = Open();
  ASSERT_TRUE(db->available());
  EXPECT_EQ(Value(*db, "Player"),
            json::parse(R"({"p1":{"life":9,"userName":"kai","updatedAt":"now","ClearStar":{"2":{"3":{"clearStar1":true}}}}})"));
  EXPECT_EQ(Value(*db, "Player/p1/ClearStar/2/3/clearStar1"), true);
  auto missing = db->ReadNow({"Player", "p2"});
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->exists);
  // A scalar on the way to a new node gives way; setting a parent replaces its subtree.
  db->UpdateNow({{{"Player", "p1", "life", "x"}, 1}});
  EXPECT_EQ(Value(*db, "Player/p1/life"), json::parse(R"({"x":1})"));
  db->UpdateNow({{{"Player", "p1"}, {{"gem", 3}}}});
  EXPECT_EQ(Value(*db, "Player/p1"), json::parse(R"({"gem":3})"));
}

TEST_F(JsonDatabase, ChildrenComeInKeyOrderWithNumericKeysFirst) {
  auto db = Open();
  db->UpdateNow({{{"s", "10"}, 1}, {{"s", "9"}, 1}, {{"s", "b"}, 1}, {{"s", "A"}, 1}, {{"s", "01"}, 1}});
  auto snap = db->ReadNow({"s"});
  std::vector<std::string> keys;
  for (auto& [k, v] : snap->children) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"9", "10", "01", "A", "b"}));
}

TEST_F(JsonDatabase, QueriesOrderByChildFilterAndLimit) {
  auto db = Open();
  db->UpdateNow({{{"r"}, json::parse(R"({
    "k1": {"v": 5}, "k2": {"v": "b"}, "k3": {"v": true}, "k4": {}, "k5": {"v": false},
    "k6": {"v": 1.5}, "k7": {"v": {"x": 1}}, "k8": {"v": "a"}, "k0": {"v": 5}, "k9": {"w": 1}})")}});
  auto keysOf = [&](DbQuery q) {
    std::vector<std::string> keys;
    auto s = db->QueryNow({"r"}, q);
    if (!s) return std::vector<std::string>{"failed"};
    for (auto& [k, v] : s->children) keys.push_back(k);
    return keys;
  };
  DbQuery all;
  all.orderByChild = "v";
  // k4 is no node at all ({}); k9 lacks the child: missing first, then false, true, numbers, strings, objects.
  EXPECT_EQ(keysOf(all), (std::vector<std::string>{"k9", "k5", "k3", "k6", "k0", "k1", "k8", "k2", "k7"}));
  DbQuery eq = all;
  eq.equalTo = 5;
  EXPECT_EQ(keysOf(eq), (std::vector<std::string>{"k0", "k1"}));
  eq.equalTo = "5";
  EXPECT_EQ(keysOf(eq), std::vector<std::string>{});
  DbQuery first = all;
  first.limitToFirst = 2;
  EXPECT_EQ(keysOf(first), (std::vector<std::string>{"k9", "k5"}));
  DbQuery last = all;
  last.limitToLast = 3;
  EXPECT_EQ(keysOf(last), (std::vector<std::string>{"k8", "k2", "k7"}));
}

TEST_F(JsonDatabase, UnsafePathsAreRefusedAndChangeNothing) {
  auto db = Open();
  db->UpdateNow({{{"Player", "p1", "life"}, 10}});
  for (std::string bad : std::vector<std::string>{"", "a.b", "a#b", "$a", "a[0]", "a]", "a/b", "..", std::string("a\nb"), std::string("a\x7f")}) {
    SCOPED_TRACE(bad);
    db->Set({"Player", bad}, {{"life", 0}});
    db->Update({{{"Player", "p1", "life"}, 0}, {{"Player", bad}, 1}});  // one bad path spoils the whole update
    db->Remove({"Player", bad});
    bool answered = false;
    db->Get({"Player", bad}, [&](const DataSnapshot&) { answered = true; });
    Deliver();
    EXPECT_FALSE(answered);
    EXPECT_EQ(Value(*db, "Player"), json::parse(R"({"p1":{"life":10}})"));
  }
  db->Set({"Player", "p1"}, {{"life", 0}, {"x/y", 1}});  // a key inside the value counts too
  db->Update({{{"Player"}, 1}, {{"Player", "p1"}, 2}});   // overlapping paths are ambiguous
  Deliver();
  EXPECT_EQ(Value(*db, "Player/p1/life"), 10);
}

TEST_F(JsonDatabase, CorruptFileIsReportedUnavailableAndLeftUntouched) {
  const std::string garbage = "this is not a database, but the player's old progress may be in here\n";
  { std::ofstream(File(), std::ios::binary) << garbage; }
  auto db = Open();
  EXPECT_FALSE(db->available());
  EXPECT_NE(db->status().find("Corrupt"), std::string::npos) << db->status();
  std::optional<bool> available;
  db->CheckAvailability([&](bool ok, const std::string&) { available = ok; });
  db->Set({"Player", "p"}, 1);
  EXPECT_TRUE(db->NewKey({"Player"}).empty());
  Deliver();
  EXPECT_EQ(available, false);
  db.reset();
  std::ifstream in(File(), std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(after, garbage);
}

TEST_F(JsonDatabase, AnswersArriveLaterAndLatencyReordersThem) {
  auto db = Open();
  std::vector<std::string> seen;
  db->Set({"a"}, 1);
  db->Get({"a"}, [&](const DataSnapshot& s) { seen.push_back("a=" + s.value.dump()); });
  EXPECT_TRUE(seen.empty());  // never inside the call
  EXPECT_EQ(Value(*db, "a"), nullptr);  // a write lands when its answer is due
  db->SetLatency(0.5f);
  db->Get({"a"}, [&](const DataSnapshot&) { seen.push_back("slow"); });
  db->SetLatency(0.0f);
  db->Get({"a"}, [&](const DataSnapshot&) { seen.push_back("fast"); });
  Deliver();
  EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "fast", "slow"}));
}

TEST_F(JsonDatabase, WritesInFlightAreAppliedOnCloseNotLost) {
  {
    auto db = Open();
    db->Set({"a"}, 1);  // never delivered
  }
  EXPECT_EQ(Value(*Open(), "a"), 1);
}

TEST_F(JsonDatabase, KilledProcessKeepsEveryCommittedUpdateWhole) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto db = Open();
    for (int i = 0; i < 50; ++i)
      db->UpdateNow({{{"p", "n" + std::to_string(i), "a"}, i}, {{"p", "n" + std::to_string(i), "b"}, i}});
    db->Set({"late"}, 1);  // issued, not yet committed
    _exit(0);              // no destructors, no close: as if killed
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  auto db = Open();
  ASSERT_TRUE(db->available());
  auto snap = db->ReadNow({"p"});
  ASSERT_EQ(snap->children.size(), 50u);
  for (auto& [k, v] : snap->children) EXPECT_EQ(v["a"], v["b"]) << k;
  EXPECT_EQ(Value(*db, "late"), nullptr);
}

TEST_F(JsonDatabase, FreshKeysAreUniqueAndSortInTimeOrderAcrossReopening) {
  long long now = 1'700'000'000'000;
  SqliteJsonDatabase::Options o;
  o.clockMs = [&] { return now; };
  std::vector<std::string> keys;
  {
    auto db = Open(o);
    keys.push_back(db->NewKey({"Player"}));
    keys.push_back(db->NewKey({"Player"}));  // same millisecond
    now -= 5000;                             // the clock went back
    keys.push_back(db->NewKey({"Player"}));
  }
  now += 10000;
  keys.push_back(Open(o)->NewKey({"Player"}));
  for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1], keys[i]);
  for (auto& k : keys) EXPECT_TRUE(IsValidDbKey(k)) << k;
  EXPECT_TRUE(Open(o)->NewKey({"a.b"}).empty());
}

TEST(DatabasePath, CredentialsNeverShowInTheAddress) {
  EXPECT_EQ(RedactCredentials("https://user:secret@db.example.com/app?auth=token"), "https://db.example.com/app");
  EXPECT_EQ(RedactCredentials("https://db.example.com/a@b"), "https://db.example.com/a@b");
  EXPECT_EQ(RedactCredentials("sqlite:///home/p/database.sqlite"), "sqlite:///home/p/database.sqlite");
}

}  // namespace bh::test
