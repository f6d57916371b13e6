// `brindlehop db`: reads the embedded database of a data directory and prints JSON.
#include "app/DbCommand.h"

#include <charconv>
#include <cstdio>

#include "app/Commands.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/FileSystem.h"
#include "platform/services/SqliteJsonDatabase.h"

namespace bh {

namespace {
int ParseCount(const std::string& flag, const std::string& v) {
  int n = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0)
    throw UsageError{flag + " expects a whole number >= 0, got \"" + v + "\""};
  return n;
}

void Print(const nlohmann::ordered_json& j) { std::fprintf(stdout, "%s\n", j.dump(2).c_str()); }

int DbMain(const CommandLine& cl) {
  const auto& a = cl.args();
  // args: [program?] "db" ACTION PATH ...; find the action after "db".
  std::size_t at = 0;
  while (at < a.size() && a[at] != "db") ++at;
  if (at + 2 >= a.size() || (a[at + 1] != "get" && a[at + 1] != "query"))
    throw UsageError{"usage: db get PATH | db query PATH --order-by CHILD [--equal-to V] [--first N | --last N]"};
  const std::string action = a[at + 1];
  const DbPath path = SplitDbPath(a[at + 2]);
  static const std::vector<std::string> known{"--data-dir", "--order-by", "--equal-to", "--first", "--last"};
  if (auto bad = cl.Unknown(known); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
  std::filesystem::path dir = DefaultDataDir();
  if (auto v = cl.Value("--data-dir")) dir = *v;

  SqliteJsonDatabase::Options o;
  o.readOnly = true;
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
  DbQuery q;
  if (auto v = cl.Value("--order-by")) q.orderByChild = *v;
  else throw UsageError{"db query needs --order-by CHILD"};
  if (auto v = cl.Value("--equal-to")) {
    // A JSON value (5, true, "text") when it parses as one, else the text itself.
    auto j = nlohmann::json::parse(*v, nullptr, false);
    q.equalTo = j.is_discarded() || j.is_object() || j.is_array() ? nlohmann::json(*v) : j;
  }
  if (cl.Has("--first") && cl.Has("--last")) throw UsageError{"give --first or --last, not both"};
  if (auto v = cl.Value("--first")) q.limitToFirst = ParseCount("--first", *v);
  if (auto v = cl.Value("--last")) q.limitToLast = ParseCount("--last", *v);
  snap = db->QueryNow(path, q);
  if (!snap) return 1;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, v] : snap->children) out[k] = v;
  Print(out);
  return 0;
}
}  // namespace

void RegisterDbCommand() {
  RegisterCommand("db",
                  "brindlehop db get PATH | db query PATH --order-by CHILD [--equal-to V] [--first N | --last N]"
                  " [--data-dir DIR]",
                  DbMain);
}

}  // namespace bh
