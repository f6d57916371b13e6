// The tree operations over HTTP: the embedded backend's semantics, kept by the server.
#include <gtest/gtest.h>

#include "server/ServerClient.h"

namespace bh::test {
namespace {

using nlohmann::json;

// Each child in a reply is an array with its key first. The reply's order is kept, so comparing
// the result also checks how the server sorted.
std::vector<std::string> Keys(const Reply& r) {
  std::vector<std::string> k;
  for (const auto& c : r.body["children"]) k.push_back(c[0]);
  return k;
}

TEST(ServerTree, SetsReadsAndRemovesNodesAsTheEmbeddedTree) {
  BH_REQUIRE_SERVER();
  ServerClient c(LocalServer::Shared().url());
  ASSERT_EQ(c.Device("p1").status, 200);
  // The keys "10" and "9" tell the two orders apart: by bytes "10" would come before "9", as
  // numbers it comes after.
  ASSERT_EQ(c.Set({"Player", "p1"}, json{{"b", 1}, {"a", {{"x", true}}}, {"10", "ten"}, {"9", "nine"}, {"list", {1, 2}}}).status, 200);
  Reply r = c.Get({"Player", "p1"});
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(r.body["exists"]);
  EXPECT_EQ(r.body["value"]["a"]["x"], true);
  EXPECT_EQ(r.body["value"]["list"], json::array({1, 2}));
  // Integer keys first, numerically; then by bytes.
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"9", "10", "a", "b", "list"}));

  // A scalar on the way down gives way; {} and null remove.
  ASSERT_EQ(c.Set({"Player", "p1", "b", "deeper"}, 5).status, 200);
  // The 1 stored at b is gone: writing below a leaf turned that leaf into an object holding only
  // the new child.
  EXPECT_EQ(c.Get({"Player", "p1", "b"}).body["value"], json({{"deeper", 5}}));
  ASSERT_EQ(c.Set({"Player", "p1", "a"}, json::object()).status, 200);
  EXPECT_FALSE(c.Get({"Player", "p1", "a"}).body["exists"]);
  ASSERT_EQ(c.Set({"Player", "p1", "list"}, nullptr).status, 200);
  ASSERT_EQ(c.Remove({"Player", "p1", "9"}).status, 200);
  // "a" went by {}, "list" by null and "9" by Remove, so three ways of deleting leave just these
  // two keys.
  EXPECT_EQ(Keys(c.Get({"Player", "p1"})), (std::vector<std::string>{"10", "b"}));
  // A missing node reads as not existing; a leaf has no children.
  Reply missing = c.Get({"Player", "p1", "nothing"});
  EXPECT_EQ(missing.status, 200);
  EXPECT_FALSE(missing.body["exists"]);
  EXPECT_TRUE(missing.body["value"].is_null());
}

TEST(ServerTree, MultiPathUpdateAppliesAllOrNothing) {
  BH_REQUIRE_SERVER();
  ServerClient c(LocalServer::Shared().url());
  ASSERT_EQ(c.Device("p1").status, 200);
  // One request writes into two separate trees. The two paths under p1 are siblings, which is
  // allowed; only a path that contains another one is refused below.
  ASSERT_EQ(c.Update({{{"Player", "p1", "life"}, 3}, {{"Player", "p1", "coins"}, 10}, {{"Ranking", "1", "1-1", "p1"}, {{"score", 5}}}}).status, 200);
  // The comparison is exact, so it holds only if nothing is left under p1 from the test before,
  // which used the same id.
  EXPECT_EQ(c.Get({"Player", "p1"}).body["value"], json({{"life", 3}, {"coins", 10}}));
  // Overlapping paths, a bad key in one entry, a rule broken by one entry: nothing applies.
  const std::vector<std::pair<std::vector<std::string>, json>> refused[] = {
      {{{"Player", "p1", "life"}, 1}, {{"Player", "p1"}, json{{"x", 1}}}},
      {{{"Player", "p1", "life"}, 1}, {{"Player", "p1", "a.b"}, 1}},
      {{{"Player", "p1", "life"}, 1}, {{"Player", "p1", "v"}, json{{"a$b", 1}}}},
      {{{"Player", "p1", "life"}, 1}, {{"Player", "someone-else", "life"}, 1}},
  };
  for (const auto& u : refused) {
    Reply r = c.Update(u);
    EXPECT_GE(r.status, 400) << r.body.dump();
    EXPECT_FALSE(r.error().empty());
  }
  // Each refused update began with life = 1, an entry that is valid alone. Had one of them been
  // half applied, this would read 1 and not 3.
  EXPECT_EQ(c.Get({"Player", "p1", "life"}).body["value"], 3);
}

TEST(ServerTree, QueriesOrderByAChildWithTiesByKeyAndLimits) {
  BH_REQUIRE_SERVER();
  ServerClient w(LocalServer::Shared().url());
  // The scores cover an absent one (c), true (d), whole and fractional numbers, a string ("2") and
  // an object (f). Entries a and b share the score 10, so only their keys can order them.
  const std::pair<std::string, json> entries[] = {
      {"e", json{{"score", 30}}}, {"b", json{{"score", 10}}}, {"a", json{{"score", 10}}}, {"c", json{{"other", 1}}},
      {"2", json{{"score", "text"}}}, {"d", json{{"score", true}}}, {"f", json{{"score", {{"nested", 1}}}}}, {"g", json{{"score", 2.5}}},
  };
  for (const auto& [id, v] : entries) {
    // The writer signs in under an id just before it writes that id's entry, because a player may
    // not write in another's place.
    ASSERT_EQ(w.Device(id).status, 200);
    ASSERT_EQ(w.Set({"Ranking", "1", "1-1", id}, v).status, 200);
  }
  ServerClient anyone(LocalServer::Shared().url());  // rankings are public
  struct Case {
    std::string query;
    std::vector<std::string> keys;
  };
  // The full order is absent, true, numbers rising (2.5, 10, 10, 30), string, object.
  // limitToLast=3 takes the end of that list but keeps it ascending: e, 2, f. equalTo is read as
  // JSON, so the text needs its quotes (%22). With orderBy=other only c has the child, so the rest
  // come first, by key.
  const Case cases[] = {
      {"orderBy=score", {"c", "d", "g", "a", "b", "e", "2", "f"}},
      {"orderBy=score&limitToFirst=3", {"c", "d", "g"}},
      {"orderBy=score&limitToLast=3", {"e", "2", "f"}},
      {"orderBy=score&equalTo=10", {"a", "b"}},
      {"orderBy=score&equalTo=%22text%22", {"2"}},
      {"orderBy=score&limitToFirst=0", {}},
      {"orderBy=other", {"2", "a", "b", "d", "e", "f", "g", "c"}},
  };
  for (const auto& k : cases) {
    Reply r = anyone.Query({"Ranking", "1", "1-1"}, k.query);
    ASSERT_EQ(r.status, 200) << k.query << " " << r.body.dump();
    EXPECT_EQ(Keys(r), k.keys) << k.query;
    // exists speaks of the selected children and not of the node: limitToFirst=0 answers false
    // although the rankings hold eight entries.
    EXPECT_EQ(r.body["exists"], !k.keys.empty()) << k.query;
  }
  // The answered children come whole.
  EXPECT_EQ(anyone.Query({"Ranking", "1", "1-1"}, "orderBy=score&limitToLast=1").body["value"], json({{"f", {{"score", {{"nested", 1}}}}}}));
  // A nested order-by child reads the same way.
  ASSERT_EQ(w.Set({"Ranking", "1", "1-1", "g"}, json{{"m", {{"t", 1}}}}).status, 200);
  // The writer is still signed in as g, the last id of the loop, which is why g is the entry
  // replaced. The other entries lack m/t and sort before it, so the last one is g; %2F is the
  // slash in the path.
  EXPECT_EQ(Keys(anyone.Query({"Ranking", "1", "1-1"}, "orderBy=m%2Ft&limitToLast=1")), std::vector<std::string>{"g"});
  // A limit needs an orderBy beside it, equalTo must parse as JSON, and an unknown parameter is
  // refused rather than ignored.
  for (const char* bad : {"orderBy=", "limitToFirst=2", "orderBy=score&limitToFirst=-1", "orderBy=score&equalTo=nojson", "orderBy=a.b",
                          "orderBy=score&what=1"})
    EXPECT_EQ(anyone.Query({"Ranking", "1", "1-1"}, bad).status, 400) << bad;
}

TEST(ServerTree, FreshKeysAreOrderedAcrossProcesses) {
  BH_REQUIRE_SERVER();
  // A second process runs beside the shared one, so keys come from two generators.
  auto second = LocalServer::Shared().StartProcess();
  ASSERT_FALSE(second.url.empty());
  ServerClient a(LocalServer::Shared().url()), b(second.url);
  std::string last;
  for (int i = 0; i < 20; ++i) {
    // Even rounds ask the second process and odd rounds the first, so each key is compared with
    // one made by the other process. Order within one process alone would not pass.
    Reply r = (i % 2 ? a : b).Send("POST", "/v1/keys/Player");
    ASSERT_EQ(r.status, 200);
    const std::string k = r.body["key"];
    EXPECT_EQ(k.size(), 20u);
    // The comparison is by bytes and strict, so a repeated key fails too. The first round passes
    // because the empty string is less than any key.
    EXPECT_LT(last, k);
    last = k;
  }
}

TEST(ServerTree, RefusesOversizedAndMalformedRequests) {
  BH_REQUIRE_SERVER();
  ServerClient c(LocalServer::Shared().url());
  ASSERT_EQ(c.Device("p1").status, 200);
  json deep = 1;
  // Each round wraps the value in one more object, which ends with 80 levels around the 1.
  for (int i = 0; i < 80; ++i) deep = json{{"k", deep}};
  EXPECT_EQ(c.Set({"Player", "p1", "deep"}, deep).status, 400);
  // 2 << 20 is 2,097,152 characters, and the JSON quotes come on top. The body is well formed, so
  // the 413 is about its size alone.
  EXPECT_EQ(c.Send("PUT", DbTarget({"Player", "p1", "big"}), json(std::string(2 << 20, 'x')).dump()).status, 413);
  EXPECT_EQ(c.Send("PUT", DbTarget({"Player", "p1", "x"}), "{not json").status, 400);
  EXPECT_EQ(c.Send("PATCH", "/v1/db", R"({"updates": {"path": 1}})").status, 400);
  EXPECT_EQ(c.Send("GET", "/v1/nothing").status, 404);
  // A refused write must leave no node behind, not even a truncated one.
  EXPECT_FALSE(c.Get({"Player", "p1", "deep"}).body["exists"]);
  EXPECT_FALSE(c.Get({"Player", "p1", "big"}).body["exists"]);
  // The same server must still answer after all the bad requests.
  EXPECT_EQ(c.Send("GET", "/v1/health").status, 200);
}

}  // namespace
}  // namespace bh::test
