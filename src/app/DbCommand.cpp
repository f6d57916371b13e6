// `brindlehop db`: reads the embedded database of a data directory, or the server's with
// --server, and prints JSON.
#include "app/DbCommand.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Commands.h"
#include "online/OnlineKeys.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/FileSystem.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh {

namespace {
int ParseCount(const std::string& flag, const std::string& v) {
  int n = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text must be the number: "12x" stops at x, "-3" is below zero, and a value too large
  // for int comes back with an error code; all three are refused.
  if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0)
    throw UsageError{flag + " expects a whole number >= 0, got \"" + v + "\""};
  return n;
}

void Print(const nlohmann::ordered_json& j) { std::fprintf(stdout, "%s\n", j.dump(2).c_str()); }

void PrintQuery(const DataSnapshot& snap) {
  // ordered_json keeps the order of insertion, so the children print in the order of the query's
  // result; plain json would sort them by key.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, v] : snap.children) out[k] = v;
  Print(out);
}

/// Reads from the server. With --data-dir, as the device of that directory (its player's
/// own record needs that player's token); the tool never makes a device secret.
int ServerRead(const std::string& url, const std::optional<std::filesystem::path>& dir, const DbPath& path,
               const std::optional<DbQuery>& query) {
  // Functions that the connection posts are collected here and run by the loop below, on this
  // thread; their delay argument is ignored.
  std::vector<std::function<void()>> posted;
  std::shared_ptr<SqliteKeyValueStore> store;
  std::error_code ec;
  if (dir && std::filesystem::is_regular_file(*dir / "prefs.sqlite", ec))
    store = std::make_shared<SqliteKeyValueStore>(*dir / "prefs.sqlite");
  ServerConnection::Options o;
  o.makeSecret = false;
  // Capturing the shared pointer keeps the store open as long as the connection may ask for it;
  // without a prefs.sqlite it is null.
  o.deviceStore = [store] { return store.get(); };
  auto server = std::make_shared<ServerConnection>(url, [&posted](std::function<void()> fn, float) {
    posted.push_back(std::move(fn));
  }, o);
  auto db = std::make_shared<HttpJsonDatabase>(server, [store] {
    return store ? store->GetString(PLAYER_ID_SAVE_NAME, "") : std::string();
  });
  std::optional<DataSnapshot> snap;
  if (query) db->Query(path, *query, [&](const DataSnapshot& s) { snap = s; });
  else db->Get(path, [&](const DataSnapshot& s) { snap = s; });
  // The connection gives up on its own after its request time-out.
  while (!snap && db->busy()) {
    // The batch is taken out first because a callback may post again, and growing the list while
    // it is being walked would invalidate the loop. clear() makes sure that the moved-from list is
    // empty.
    auto batch = std::move(posted);
    posted.clear();
    for (auto& fn : batch) fn();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Nothing arrived and the database is no longer busy, so the request has failed.
  if (!snap) {
    std::fprintf(stderr, "brindlehop db: the server at %s gave no answer (see the error above)\n", server->Address().c_str());
    return 1;
  }
  if (query) PrintQuery(*snap);
  else Print(snap->value);
  return 0;
}

DbQuery ParseQuery(const CommandLine& cl) {
  DbQuery q;
  if (auto v = cl.Value("--order-by")) q.orderByChild = *v;
  else throw UsageError{"db query needs --order-by CHILD"};
  if (auto v = cl.Value("--equal-to")) {
    // A JSON value (5, true, "text") when it parses as one, else the text itself.
    auto j = nlohmann::json::parse(*v, nullptr, false);
    // So 5 becomes a number, while abc, which is not JSON, becomes the text abc. Objects and
    // arrays stay the text as typed.
    q.equalTo = j.is_discarded() || j.is_object() || j.is_array() ? nlohmann::json(*v) : j;
  }
  if (cl.Has("--first") && cl.Has("--last")) throw UsageError{"give --first or --last, not both"};
  if (auto v = cl.Value("--first")) q.limitToFirst = ParseCount("--first", *v);
  if (auto v = cl.Value("--last")) q.limitToLast = ParseCount("--last", *v);
  return q;
}

int DbMain(const CommandLine& cl) {
  const auto& a = cl.args();
  // args: [program?] "db" ACTION PATH ...; find the action after "db".
  std::size_t at = 0;
  while (at < a.size() && a[at] != "db") ++at;
  // Without "db" in the list, at equals the size and this test catches it too. For "db get a/b" at
  // is 0 and the path is a[2], so three arguments are the least that pass.
  if (at + 2 >= a.size() || (a[at + 1] != "get" && a[at + 1] != "query"))
    throw UsageError{"usage: db get PATH | db query PATH --order-by CHILD [--equal-to V] [--first N | --last N]"
                     " [--data-dir DIR] [--server URL]"};
  const std::string action = a[at + 1];
  const DbPath path = SplitDbPath(a[at + 2]);
  static const std::vector<std::string> known{"--data-dir", "--order-by", "--equal-to", "--first", "--last", "--server"};
  if (auto bad = cl.Unknown(known); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
  std::optional<std::filesystem::path> given;
  if (auto v = cl.Value("--data-dir")) given = *v;
  const std::filesystem::path dir = given.value_or(DefaultDataDir());
  std::optional<DbQuery> query;
  if (action == "query") query = ParseQuery(cl);
  // Passes the directory only if it was given, so the default one does not lend its player's
  // identity to a server read.
  if (auto url = cl.Value("--server")) return ServerRead(*url, given, path, query);

  SqliteJsonDatabase::Options o;
  o.readOnly = true;
  // The posting function may drop its work because only ReadNow and QueryNow are used, whose
  // results come back directly.
  auto db = std::make_shared<SqliteJsonDatabase>(dir / "database.sqlite", [](std::function<void()>, float) {}, o);
  if (!db->available()) {
    std::fprintf(stderr, "brindlehop db: %s\n", db->status().c_str());
    return 1;
  }
  std::optional<DataSnapshot> snap;
  if (action == "get") {
    snap = db->ReadNow(path);
    if (!snap) return 1;
    Print(snap->value);
    return 0;
  }
  // query is set here: the action can only be get or query, and get has returned above.
  snap = db->QueryNow(path, *query);
  if (!snap) return 1;
  PrintQuery(*snap);
  return 0;
}
}  // namespace

void RegisterDbCommand() {
  RegisterCommand("db",
                  "brindlehop db get PATH | db query PATH --order-by CHILD [--equal-to V] [--first N | --last N]"
                  " [--data-dir DIR] [--server URL]",
                  DbMain);
}

}  // namespace bh
