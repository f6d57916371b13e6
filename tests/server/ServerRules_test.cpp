// The per-player rules, enforced by the server whatever a client sends, and requests that
// try to reach other nodes or change the SQL: refused, and nothing changes.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>

#include "server/ServerClient.h"

namespace bh::test {
namespace {

using nlohmann::json;

/// Runs SQL directly on the test database (for setting up what HTTP cannot, and for looking).
std::string Sql(const std::string& sql) {
  // Opens a connection of its own for each call. The result is the first column of the first row
  // as text; a command without rows, an empty result and a NULL all give "", and a failure gives
  // text starting with "error: ".
  PGconn* c = PQconnectdb(LocalServer::Shared().databaseUrl().c_str());
  std::string out;
  if (PQstatus(c) == CONNECTION_OK) {
    PGresult* r = PQexec(c, sql.c_str());
    // The text belongs to r, so it is copied into out before PQclear frees it.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) out = PQgetvalue(r, 0, 0);
    else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) out = std::string("error: ") + PQresultErrorMessage(r);
    PQclear(r);
  } else {
    out = "error: no connection";
  }
  PQfinish(c);
  return out;
}

// Two signed-in players and a client without a token, with a record, a ranking entry and a filed
// deletion request for Bob. Build it after BH_REQUIRE_SERVER, whose reset would wipe this data and
// which handles a server that is not there.
struct Players {
  ServerClient alice{LocalServer::Shared().url()}, bob{LocalServer::Shared().url()}, nobody{LocalServer::Shared().url()};
  // EXPECT rather than ASSERT: a fatal assertion returns from its function, which googletest does
  // not support in a constructor. A failed setup step is therefore reported and the test goes on.
  Players() {
    EXPECT_EQ(alice.Device("alice").status, 200);
    EXPECT_EQ(bob.Device("bob").status, 200);
    EXPECT_EQ(bob.Set({"Player", "bob"}, json{{"userName", "Bob"}, {"coins", 5}}).status, 200);
    EXPECT_EQ(bob.Set({"Ranking", "1", "1-1", "bob"}, json{{"userName", "Bob"}, {"score", 7}}).status, 200);
    EXPECT_EQ(bob.Update({{{"account_delete_requests", "req1", "user_id"}, "bob"}, {{"account_delete_requests", "req1", "state"}, "waiting_delete"}}).status, 200);
  }
  // Joins the rows of the whole node table, not just Bob's, so a stray write under another path
  // shows too. ORDER BY makes equal contents give equal strings, whatever order the rows are read
  // in.
  [[nodiscard]] std::string BobsState() { return Sql("SELECT string_agg(path || '=' || value, ',' ORDER BY path) FROM node"); }
};

// Takes a dump of the tree, runs a table of forbidden calls, then compares the dump. The allowed
// calls come last because they change the tree themselves.
TEST(ServerRules, AnotherPlayersTokenIsRefusedForEveryRule) {
  BH_REQUIRE_SERVER();
  Players p;
  const std::string before = p.BobsState();
  struct Case {
    const char* what;
    // Deferred in a lambda, so the requests go out in the loop below and not while the table is
    // built.
    std::function<Reply()> call;
    int status;
  };
  ServerClient& a = p.alice;
  // Alice has a valid token, so her cases expect 403: known, but not allowed. Without a token the
  // answer is 401. The last case is 403 as well, because the id is taken and the secret is wrong;
  // Device then keeps no token, so nobody stays anonymous for the public reads below.
  const Case cases[] = {
      {"set another player's record", [&] { return a.Set({"Player", "bob", "coins"}, 999); }, 403},
      {"remove another player's record", [&] { return a.Remove({"Player", "bob"}); }, 403},
      {"replace the whole Player node", [&] { return a.Set({"Player"}, json{{"alice", {{"x", 1}}}}); }, 403},
      {"another player's ranking entry", [&] { return a.Set({"Ranking", "1", "1-1", "bob"}, json{{"score", 0}}); }, 403},
      {"a whole ranking", [&] { return a.Set({"Ranking", "1", "1-1"}, json{{"alice", {{"score", 1}}}}); }, 403},
      {"an update hiding one foreign entry", [&] { return a.Update({{{"Player", "alice", "x"}, 1}, {{"Player", "bob", "coins"}, 0}}); }, 403},
      {"a deletion request for another player", [&] { return a.Update({{{"account_delete_requests", "req2", "user_id"}, "bob"}}); }, 403},
      {"withdrawing another player's request", [&] { return a.Remove({"account_delete_requests", "req1"}); }, 403},
      {"changing a filed request", [&] { return a.Set({"account_delete_requests", "req1", "user_id"}, "alice"); }, 403},
      {"reading another player's record", [&] { return a.Get({"Player", "bob"}); }, 403},
      {"reading another player's request", [&] { return a.Get({"account_delete_requests", "req1"}); }, 403},
      {"reading the root", [&] { return a.Get({}); }, 403},
      {"writing another top-level node", [&] { return a.Set({"Config", "x"}, 1); }, 403},
      {"a write without a token", [&] { return p.nobody.Set({"Ranking", "1", "1-1", "bob"}, json{{"score", 0}}); }, 401},
      {"a read of a record without a token", [&] { return p.nobody.Get({"Player", "bob"}); }, 401},
      {"claiming another device's id", [&] { return p.nobody.Device("bob", "not-bobs-secret-0123456789"); }, 403},
  };
  for (const auto& c : cases) {
    Reply r = c.call();
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.dump();
    EXPECT_FALSE(r.error().empty()) << c.what;
    EXPECT_TRUE(r.body.contains("message")) << c.what;
  }
  // One comparison covers all the cases; a difference here does not tell which of them wrote.
  EXPECT_EQ(p.BobsState(), before) << "a refused request changed the database";

  // What is public stays readable by anyone, and the owner keeps its rights.
  EXPECT_EQ(p.nobody.Get({"Ranking", "1", "1-1", "bob", "score"}).body["value"], 7);
  // The user name alone is public: the same client got 401 for the whole record above.
  EXPECT_EQ(p.nobody.Get({"Player", "bob", "userName"}).body["value"], "Bob");
  // %22Bob%22 is the JSON string "Bob" with its quotes encoded. Bob's record also has coins, which
  // must be missing from the answer.
  Reply names = p.nobody.Query({"Player"}, "orderBy=userName&equalTo=%22Bob%22");
  ASSERT_EQ(names.status, 200);
  EXPECT_EQ(names.body["value"], json({{"bob", {{"userName", "Bob"}}}})) << "the query shows only the user name";
  // Ordering by a child that is not public is refused with 403, not 401, although this client has
  // no token.
  EXPECT_EQ(p.nobody.Query({"Player"}, "orderBy=coins").status, 403);
  EXPECT_EQ(p.bob.Get({"Player", "bob", "coins"}).body["value"], 5);
  EXPECT_EQ(p.bob.Get({"account_delete_requests", "req1", "state"}).body["value"], "waiting_delete");
  // The same removal that was refused to Alice in the table; here the token is the one that filed
  // the request.
  EXPECT_EQ(p.bob.Remove({"account_delete_requests", "req1"}).status, 200);
  EXPECT_EQ(a.Update({{{"account_delete_requests", "req3", "user_id"}, "alice"}, {{"account_delete_requests", "req3", "state"}, "waiting_delete"}}).status, 200);
}

TEST(ServerRules, ExpiredUnknownAndMalformedTokensAreRefused) {
  BH_REQUIRE_SERVER();
  Players p;
  ServerClient stale(LocalServer::Shared().url());
  ASSERT_EQ(stale.Device("carol").status, 200);
  // Moves the expiry into the past instead of waiting for it. "" means that the statement ran,
  // even if it matched no row; the 401 below shows that it hit carol's token.
  ASSERT_EQ(Sql("UPDATE token SET expires_at = now() - interval '1 second' WHERE 'carol' = ANY(owners)"), "");
  Reply r = stale.Set({"Player", "carol", "x"}, 1);
  EXPECT_EQ(r.status, 401);
  // The message tells an expired token from an unknown one; the status is 401 for both.
  EXPECT_EQ(r.body["message"], "the token has expired");
  stale.token = "made-up-token";
  EXPECT_EQ(stale.Set({"Player", "carol", "x"}, 1).status, 401);
  EXPECT_EQ(stale.Send("GET", "/v1/db/Ranking").status, 401) << "a bad token is refused even where none is needed";
  // The device secret gives a fresh token.
  ASSERT_EQ(stale.Device("carol").status, 200);
  // Device replaced the made-up token with the new one, so the write refused above now passes.
  EXPECT_EQ(stale.Set({"Player", "carol", "x"}, 1).status, 200);
}

TEST(ServerRules, InjectionInPathsAndQueryValuesReachesNothing) {
  BH_REQUIRE_SERVER();
  Players p;
  // Has a quote, a bracket, semicolons and a comment mark, but none of the characters that the key
  // check below refuses.
  const std::string evil = "x'); DROP TABLE node; --";
  // A valid key, however it looks: it is stored as the text it is, and only there.
  ServerClient e(LocalServer::Shared().url());
  // The odd text is the player's own id, so its writes under Player pass the ownership rule and a
  // later refusal is about the key.
  ASSERT_EQ(e.Device(evil).status, 200);
  ASSERT_EQ(e.Set({"Player", evil, "userName"}, "' OR 1=1 --").status, 200);
  EXPECT_EQ(e.Get({"Player", evil, "userName"}).body["value"], "' OR 1=1 --");
  // Taken after the valid writes of this player, so the final comparison also covers what they
  // stored.
  const std::string before = p.BobsState();

  // Keys that would address another node, and SQL in every value the server reads.
  const std::vector<std::string> badKeys = {"bob/coins", "..", ".", "a#b", "$x", "[0]", "a]b", std::string("a\x01", 2), ""};
  // Tries each key as the end of a written path, in a read, in a query, in the second entry of an
  // update and as an object key inside a value. The answer is 400 and not 403 even outside the
  // player's own record, so a bad key is reported ahead of the ownership rule.
  for (const auto& k : badKeys) {
    Reply r = e.Set({"Player", evil, k}, 1);
    EXPECT_EQ(r.status, 400) << Encode(k);
    EXPECT_EQ(r.error(), "BadPath") << Encode(k);
    EXPECT_EQ(e.Get({"Player", k}).status, 400) << Encode(k);
    EXPECT_EQ(e.Query({"Ranking", "1", k}, "orderBy=score").status, 400) << Encode(k);
    // The first entry is valid by itself; the bad one must take the whole update down, or "ok"
    // would show up in the final comparison.
    EXPECT_EQ(e.Update({{{"Player", evil, "ok"}, 1}, {{"Player", k, "coins"}, 0}}).status, 400) << Encode(k);
    // The empty key is not tried inside a value; "x.y" stands in for it and covers a dot in the
    // middle of a key.
    EXPECT_EQ(e.Set({"Player", evil, "v"}, json{{k.empty() ? std::string("x.y") : k, 1}}).status, 400) << Encode(k);
  }
  // An encoded "/" never splits a key; a raw one is a separate (checked) key.
  EXPECT_EQ(e.Send("PUT", "/v1/db/Player/" + Encode(evil) + "/a%2Fb", "1").error(), "BadPath");
  // Decoded, this is the single key "bob/coins", not the path to Bob's coins, so the answer is
  // BadPath and not a refusal for a foreign record.
  EXPECT_EQ(e.Send("GET", "/v1/db/Player/bob%2Fcoins").error(), "BadPath");
  // Goes through Send because DbTarget would encode the "%" itself and make the key valid.
  EXPECT_EQ(e.Send("GET", "/v1/db/Player/%zz").status, 400);
  // SQL in the query's values is a child name, a value to compare or a bad number: never SQL.
  const std::string sqlText = Encode("1; DROP TABLE node; --");
  // The number is how many children must come back, with -1 for a 400. The ranking holds just
  // Bob's entry with score 7: an unknown child to order by still lists it (1), a quoted string
  // does not equal the number 7 (0), and unquoted text is no valid value (-1).
  const std::pair<std::string, int> queries[] = {
      {"orderBy=" + sqlText, 1},  // a child nobody has: every entry, in key order
      {"orderBy=score&equalTo=" + Encode("\"1; DROP TABLE node; --\""), 0},
      {"orderBy=score&equalTo=" + Encode("\"x' OR '1'='1\""), 0},
      {"orderBy=score&equalTo=" + sqlText, -1},
      {"orderBy=score&limitToFirst=" + sqlText, -1},
      {"orderBy=score&limitToLast=" + sqlText, -1},
  };
  for (const auto& [q, rows] : queries) {
    Reply r = e.Query({"Ranking", "1", "1-1"}, q);
    if (rows < 0) {
      EXPECT_EQ(r.status, 400) << q;
      continue;
    }
    ASSERT_EQ(r.status, 200) << q;
    EXPECT_EQ(r.body["children"].size(), static_cast<std::size_t>(rows)) << q;
  }
  Reply signIn = e.Send("POST", "/v1/auth/signin", json{{"email", "x' OR '1'='1@example.com"}, {"password", "' OR 1=1 --"}}.dump());
  // Whichever refusal comes is accepted, but a lost connection is not, since its status is 0.
  EXPECT_GE(signIn.status, 400);
  // Sent with Send rather than Device, so e keeps its own token.
  EXPECT_EQ(e.Send("POST", "/v1/auth/device", json{{"playerId", "bob' --"}, {"secret", "'OR'1'='1'--x'='x"}}.dump()).status, 200)
      << "an odd id is just another id";
  EXPECT_EQ(p.bob.Get({"Player", "bob", "coins"}).body["value"], 5);
  EXPECT_EQ(p.BobsState(), before);
  // The dump reads node alone; this shows that the other three tables are still there too.
  EXPECT_EQ(Sql("SELECT count(*) FROM pg_tables WHERE tablename IN ('node', 'account', 'device', 'token')"), "4");
}

// Follows one player from device to account, then walks through the sign-in errors. The order
// matters from the table on: its last case is the first wrong password for this address, and the
// timing and counter checks below build on it.
TEST(ServerSignIn, AccountsAnswerTheEmbeddedServicesErrorsAndOwnTheirRecord) {
  BH_REQUIRE_SERVER();
  ServerClient device(LocalServer::Shared().url());
  ASSERT_EQ(device.Device("dev1").status, 200);
  ASSERT_EQ(device.Set({"Player", "dev1"}, json{{"userName", "Dee"}}).status, 200);
  // Signing up with the device's token: the new token owns both ids (the record moves).
  Reply up = device.Send("POST", "/v1/auth/signup", json{{"email", "Dee@Example.com"}, {"password", "correct horse"}}.dump());
  ASSERT_EQ(up.status, 200) << up.body.dump();
  EXPECT_EQ(up.body["displayName"], "Dee");
  const std::string userId = up.body["userId"];
  EXPECT_EQ(userId.size(), 28u);
  ServerClient account(LocalServer::Shared().url());
  // Set by hand, because ServerClient keeps a token by itself only in Device.
  account.token = up.body["token"];
  // The client moves the record in three requests: read, write under the new id, remove the old
  // one. The token needs rights on both ids for that, and the removal comes last so that the copy
  // is stored first.
  const json record = account.Get({"Player", "dev1"}).body["value"];
  EXPECT_EQ(account.Set({"Player", userId}, record).status, 200);
  EXPECT_EQ(account.Remove({"Player", "dev1"}).status, 200);
  EXPECT_EQ(account.Get({"Player", userId, "userName"}).body["value"], "Dee");
  EXPECT_EQ(account.Send("POST", "/v1/auth/device", json{{"playerId", userId}, {"secret", "0123456789abcdef"}}.dump()).status, 403)
      << "an account's id is not a device's to claim";

  struct Case {
    const char* route;
    json body;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"signup", {{"email", "dee@example.com"}, {"password", "another one"}}, 409, "EmailAlreadyInUse"},
      {"signup", {{"email", "new@example.com"}, {"password", "short"}}, 400, "WeakPassword"},
      {"signup", {{"email", "not-an-address"}, {"password", "long enough"}}, 400, "InvalidEmail"},
      {"signin", {{"email", ""}, {"password", ""}}, 400, "MissingEmailAndPassword"},
      {"signin", {{"email", "dee@example.com"}}, 400, "MissingPassword"},
      {"signin", {{"email", "nobody@example.com"}, {"password", "whatever1"}}, 401, "UnknownEmail"},
      {"signin", {{"email", "DEE@example.com"}, {"password", "wrong horse"}}, 401, "WrongPassword"},
  };
  for (const auto& c : cases) {
    Reply r = account.Send("POST", std::string("/v1/auth/") + c.route, c.body.dump());
    EXPECT_EQ(r.status, c.status) << c.body.dump();
    EXPECT_EQ(r.error(), c.error) << c.body.dump();
  }
  EXPECT_EQ(account.Send("POST", "/v1/auth/signup", json{{"email", "x@example.com"}, {"password", "short"}}.dump()).body["message"],
            "The given password is invalid. [ Use 8 to 1024 characters ]");
  // A second failure in a row holds the address for 1 s (in the database, for every
  // process): its answer comes when the hold ends.
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(account.Send("POST", "/v1/auth/signin", json{{"email", "dee@example.com"}, {"password", "wrong again"}}.dump()).error(), "WrongPassword");
  // The bound is 100 ms under the hold, so a small timing difference does not fail the test.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
  EXPECT_EQ(Sql("SELECT failures FROM signin_hold WHERE email = 'dee@example.com'"), "2");
  Reply in = account.Send("POST", "/v1/auth/signin", json{{"email", "dee@EXAMPLE.com"}, {"password", "correct horse"}}.dump());
  ASSERT_EQ(in.status, 200) << in.body.dump();
  EXPECT_EQ(in.body["userId"], userId);
  EXPECT_EQ(Sql("SELECT count(*) FROM signin_hold WHERE email = 'dee@example.com'"), "0") << "a success clears the failures";
  // One row also shows that the refused sign-ups created no account with such a hash.
  EXPECT_EQ(Sql("SELECT count(*) FROM account WHERE password_hash LIKE '$argon2id$%'"), "1");
  // Searches the hash column for the token as the client got it; a match would mean that it was
  // stored in the clear.
  EXPECT_EQ(Sql("SELECT count(*) FROM token WHERE token_hash = '" + in.body["token"].get<std::string>() + "'"), "0") << "tokens are stored hashed";
}

}  // namespace
}  // namespace bh::test
