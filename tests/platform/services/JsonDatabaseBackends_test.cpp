// One table of JSON-tree cases, run against the embedded database and against the networked
// one talking to a real brindlehop-server on loopback: both must give the same answers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/LocalServer.h"
#include "common/TestWorld.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {

namespace {

using nlohmann::json;

/// One backend with a prefix under its own player's record (the server lets a device player
/// write there only), driven synchronously: each call is made, then answered.
class Tree {
 public:
  /// `me`: the player whose record holds the cases' nodes (a fresh one per case on the server).
  Tree(bool server, std::string me) : me_(std::move(me)) {
    auto post = [this](std::function<void()> fn, float) { posted_.push_back(std::move(fn)); };
    if (!server) {
      db_ = std::make_shared<SqliteJsonDatabase>(":memory:", post);
      return;
    }
    store_ = std::make_shared<SqliteKeyValueStore>(":memory:");
    ServerConnection::Options o;
    o.deviceStore = [s = store_] { return s.get(); };
    auto connection = std::make_shared<ServerConnection>(LocalServer::Shared().url(), post, o);
    auto http = std::make_shared<HttpJsonDatabase>(connection, [me = me_] { return me; });
    http_ = http.get();
    db_ = http;
  }

  /// "ok", "failed" or "refused" (never answered).
  std::string Set(const std::string& path, json v) {
    std::optional<std::string> r;
    db_->Set(At(path), std::move(v), [&](const std::string& e) { r = e; });
    return Written(r);
  }
  std::string Remove(const std::string& path) {
    std::optional<std::string> r;
    db_->Remove(At(path), [&](const std::string& e) { r = e; });
    return Written(r);
  }
  std::string Update(std::vector<std::pair<std::string, json>> entries) {
    std::vector<std::pair<DbPath, json>> e;
    for (auto& [p, v] : entries) e.emplace_back(At(p), std::move(v));
    std::optional<std::string> r;
    db_->Update(std::move(e), [&](const std::string& err) { r = err; });
    return Written(r);
  }
  /// {"exists", "value", "keys"} or "no answer".
  json Get(const std::string& path) {
    std::optional<DataSnapshot> s;
    db_->Get(At(path), [&](const DataSnapshot& snap) { s = snap; });
    Settle([&] { return s.has_value(); });
    return s ? Shown(*s) : json("no answer");
  }
  json Query(const std::string& path, DbQuery q) {
    std::optional<DataSnapshot> s;
    db_->Query(At(path), q, [&](const DataSnapshot& snap) { s = snap; });
    Settle([&] { return s.has_value(); });
    return s ? Shown(*s) : json("no answer");
  }
  std::string NewKey(const std::string& parent) { return db_->NewKey(At(parent)); }

 private:
  DbPath At(const std::string& path) const {
    DbPath p{"Player", me_, "t"};
    // Keys are taken as written, "|" between them, so a case can give "a.b" or "x/y" as one key.
    std::size_t i = 0;
    while (!path.empty() && i <= path.size()) {
      const std::size_t j = std::min(path.find('|', i), path.size());
      p.push_back(path.substr(i, j - i));
      i = j + 1;
    }
    return p;
  }
  static json Shown(const DataSnapshot& s) {
    json keys = json::array();
    for (const auto& [k, v] : s.children) keys.push_back(k);
    return json{{"exists", s.exists}, {"value", s.value}, {"keys", keys}};
  }
  std::string Written(const std::optional<std::string>& r) {
    Settle([&] { return r.has_value(); });
    return !r ? "refused" : r->empty() ? "ok" : "failed";
  }
  void Settle(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      auto batch = std::move(posted_);
      posted_.clear();
      for (auto& fn : batch) fn();
      if (done() || (posted_.empty() && (!http_ || !http_->busy()))) return;
      if (http_) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  std::string me_;
  std::vector<std::function<void()>> posted_;
  std::shared_ptr<SqliteKeyValueStore> store_;
  std::shared_ptr<IJsonDatabase> db_;
  HttpJsonDatabase* http_ = nullptr;
};

struct Case {
  const char* name;
  std::function<void(Tree&)> run;
};

json Node(bool exists, json value, std::vector<std::string> keys) {
  return json{{"exists", exists}, {"value", std::move(value)}, {"keys", keys}};
}
std::vector<std::string> Keys(const json& shown) { return shown.is_object() ? shown["keys"].get<std::vector<std::string>>() : std::vector<std::string>{}; }

DbQuery By(const char* child, std::optional<json> equalTo = {}, std::optional<int> first = {}, std::optional<int> last = {}) {
  return DbQuery{child, std::move(equalTo), first, last};
}

/// Children for the query cases: every kind of order value, ties at 5, integer keys.
void Scores(Tree& t) {
  ASSERT_EQ(t.Set("s", json::parse(R"({
    "a": {"score": 5}, "b": {"score": 5}, "9": {"score": 5}, "10": {"score": 5.0},
    "c": {"score": 2.5}, "d": {"other": 1}, "e": {"score": false}, "f": {"score": true},
    "g": {"score": "x"}, "h": {"score": {"k": 1}}, "i": {"score": -3, "meta": {"rank": 1}},
    "j": {"meta": {"rank": 0}}})")), "ok");
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"get and set a nested tree; a missing node",
       [](Tree& t) {
         EXPECT_EQ(t.Set("p", {{"life", 3}, {"name", "kai"}, {"stars", {{"2", {{"3", true}}}}}, {"list", {1, 2}}}), "ok");
         EXPECT_EQ(t.Get("p"), Node(true, {{"life", 3}, {"list", {1, 2}}, {"name", "kai"}, {"stars", {{"2", {{"3", true}}}}}},
                                    {"life", "list", "name", "stars"}));
         EXPECT_EQ(t.Get("p|stars|2|3"), Node(true, true, {}));
         EXPECT_EQ(t.Get("p|nothing"), Node(false, nullptr, {}));
         EXPECT_EQ(t.Get("p|life|below"), Node(false, nullptr, {})) << "below a scalar";
       }},
      {"set replaces the subtree; null and {} remove; a scalar on the way gives way",
       [](Tree& t) {
         EXPECT_EQ(t.Set("n", {{"a", 1}, {"b", 2}}), "ok");
         EXPECT_EQ(t.Set("n", {{"c", 3}}), "ok");
         EXPECT_EQ(t.Get("n")["value"], json({{"c", 3}}));
         EXPECT_EQ(t.Set("n|c", nullptr), "ok");
         EXPECT_EQ(t.Get("n"), Node(false, nullptr, {}));
         EXPECT_EQ(t.Set("m", {{"x", 1}}), "ok");
         EXPECT_EQ(t.Set("m", json::object()), "ok");
         EXPECT_FALSE(t.Get("m")["exists"].get<bool>());
         EXPECT_EQ(t.Set("s", 5), "ok");
         EXPECT_EQ(t.Set("s|x", 1), "ok");
         EXPECT_EQ(t.Get("s")["value"], json({{"x", 1}}));
       }},
      {"update sets every path or none",
       [](Tree& t) {
         EXPECT_EQ(t.Set("u", {{"life", 3}, {"gem", 1}}), "ok");
         EXPECT_EQ(t.Update({{"u|life", 2}, {"u|at", "now"}, {"v|new", true}}), "ok");
         EXPECT_EQ(t.Get("u")["value"], json({{"life", 2}, {"gem", 1}, {"at", "now"}}));
         EXPECT_EQ(t.Get("v|new")["value"], true);
         // Overlapping paths: refused as a whole, nothing applied.
         EXPECT_EQ(t.Update({{"u|gem", 9}, {"u", {{"life", 0}}}}), "failed");
         EXPECT_EQ(t.Get("u")["value"], json({{"life", 2}, {"gem", 1}, {"at", "now"}}));
         // A refused key anywhere: nothing sent, nothing applied, no answer.
         EXPECT_EQ(t.Update({{"u|gem", 9}, {"u|a.b", 1}}), "refused");
         EXPECT_EQ(t.Get("u|gem")["value"], 1);
       }},
      {"remove takes the node and its subtree, keeps the siblings",
       [](Tree& t) {
         EXPECT_EQ(t.Set("r", {{"a", {{"x", 1}}}, {"b", 2}}), "ok");
         EXPECT_EQ(t.Remove("r|a"), "ok");
         EXPECT_EQ(t.Get("r"), Node(true, {{"b", 2}}, {"b"}));
         EXPECT_EQ(t.Remove("r|gone"), "ok");
       }},
      {"children in key order: integers numerically first, then by bytes",
       [](Tree& t) {
         EXPECT_EQ(t.Set("k", {{"10", 1}, {"9", 1}, {"-1", 1}, {"007", 1}, {"B", 1}, {"a", 1}, {"100", 1}}), "ok");
         EXPECT_EQ(Keys(t.Get("k")), (std::vector<std::string>{"9", "10", "100", "-1", "007", "B", "a"}));
       }},
      {"query order: missing, false, true, numbers, strings, objects; ties by key",
       [](Tree& t) {
         Scores(t);
         EXPECT_EQ(Keys(t.Query("s", By("score"))),
                   (std::vector<std::string>{"d", "j", "e", "f", "i", "c", "9", "10", "a", "b", "g", "h"}));
         EXPECT_EQ(Keys(t.Query("s", By("meta/rank"))).back(), "i") << "a child's child orders too";
         EXPECT_EQ(t.Query("s", By("score", {}, 1))["value"], json({{"d", {{"other", 1}}}}));
       }},
      {"equalTo, limitToFirst and limitToLast",
       [](Tree& t) {
         Scores(t);
         EXPECT_EQ(Keys(t.Query("s", By("score", 5))), (std::vector<std::string>{"9", "10", "a", "b"}));
         EXPECT_EQ(Keys(t.Query("s", By("score", "x"))), (std::vector<std::string>{"g"}));
         EXPECT_EQ(Keys(t.Query("s", By("score", true))), (std::vector<std::string>{"f"}));
         EXPECT_EQ(Keys(t.Query("s", By("score", {}, 3))), (std::vector<std::string>{"d", "j", "e"}));
         EXPECT_EQ(Keys(t.Query("s", By("score", {}, {}, 3))), (std::vector<std::string>{"b", "g", "h"}));
         EXPECT_EQ(Keys(t.Query("s", By("score", 5, {}, 2))), (std::vector<std::string>{"a", "b"}));
         EXPECT_EQ(t.Query("s", By("score", "nobody")), Node(false, nullptr, {}));
         EXPECT_EQ(t.Query("s", By("score", {}, 0)), Node(false, nullptr, {}));
         EXPECT_EQ(t.Query("missing", By("score")), Node(false, nullptr, {}));
       }},
      {"fresh keys sort in the order they were made",
       [](Tree& t) {
         std::vector<std::string> made;
         for (int i = 0; i < 5; ++i) {
           made.push_back(t.NewKey("q"));
           ASSERT_EQ(made.back().size(), 20u);
           ASSERT_EQ(t.Set("q|" + made.back(), i), "ok");
         }
         EXPECT_EQ(Keys(t.Get("q")), made);
       }},
      {"refused keys: never answered, nothing written",
       [](Tree& t) {
         for (const char* bad : {"a.b", "x/y", "$x", "[0]", "#", ""})
           EXPECT_EQ(t.Set(std::string("ok|") + bad, 1), "refused") << bad;
         EXPECT_EQ(t.Set("ok", {{"in", {{"bad.key", 1}}}}), "refused");
         EXPECT_EQ(t.Remove("a#b"), "refused");
         EXPECT_EQ(t.Get("ok|a]b"), json("no answer"));
         EXPECT_EQ(t.Query("ok", By("")), json("no answer"));
         EXPECT_EQ(t.Query("ok", By("a.b")), json("no answer"));
         EXPECT_EQ(t.Query("ok", By("score", {}, -1)), json("no answer"));
         EXPECT_TRUE(t.NewKey("x$").empty());
         EXPECT_EQ(t.Get("ok"), Node(false, nullptr, {}));
       }},
  };
  return cases;
}

class JsonDatabaseBackends : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Log::SetEchoLevel(LogLevel::Assert);
    if (!GetParam()) return;
    LocalServer& s = LocalServer::Shared();
    if (!s.available()) {
      if (s.notInstalled()) GTEST_SKIP() << s.skipReason();
      FAIL() << s.skipReason();
    }
  }
  void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }
};

}  // namespace

TEST_P(JsonDatabaseBackends, TheTreeCasesGiveTheDocumentedAnswers) {
  // Each case in the record of a player of its own, so the server needs no emptying between.
  const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  for (std::size_t i = 0; i < Cases().size(); ++i) {
    SCOPED_TRACE(Cases()[i].name);
    Tree t(GetParam(), "table" + run + "-" + std::to_string(i));
    Cases()[i].run(t);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, JsonDatabaseBackends, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Server" : "Embedded"; });

}  // namespace bh::test
