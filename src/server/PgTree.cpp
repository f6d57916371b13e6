// Storage: table node(path, value, grand, name), one row per leaf (a JSON scalar or array
// as text), path the keys joined as "/a/b" in byte order (COLLATE "C"), so the subtree of
// P is the range [P + "/", P + "0"). `grand` (the path two keys up) and `name` (the last
// key) index the leaves a query orders by: the "score" leaves of Ranking/c/s are the rows
// with grand = "/Ranking/c/s" and name = "score".
#include "server/PgTree.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "platform/services/DatabasePath.h"
#include "platform/services/DbTree.h"

namespace bh::server {

using nlohmann::json;

namespace {
std::atomic<int> g_updatePauseMs{0};

/// Same value in every process (a lock key must be).
long long PathLockKey(const std::string& leafPath) {
  unsigned long long h = 1469598103934665603ULL;
  for (unsigned char c : leafPath) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return static_cast<long long>(h);
}

std::optional<std::string> Grand(const DbPath& p) {
  if (p.size() < 2) return std::nullopt;
  return DbLeafPath(DbPath(p.begin(), p.end() - 2));
}

std::string ChildKeyOf(const std::string& leafPath, std::size_t prefixSize) {
  // leafPath = prefix + "/" + key [+ "/" ...]
  const std::size_t start = prefixSize + 1;
  const std::size_t end = leafPath.find('/', start);
  return leafPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

void SetUpdatePauseForTests(int milliseconds) { g_updatePauseMs = milliseconds; }

void CreateSchema(PgConnection& pg) {
  pg.Transaction("BEGIN", [&] {
    // One process at a time creates the schema; the others then find it there.
    pg.Exec("SELECT pg_advisory_xact_lock(7291001)");
    pg.Exec("CREATE TABLE IF NOT EXISTS node ("
            " path text COLLATE \"C\" PRIMARY KEY,"
            " value text NOT NULL,"
            " grand text COLLATE \"C\","
            " name text COLLATE \"C\" NOT NULL)");
    pg.Exec("CREATE INDEX IF NOT EXISTS node_order ON node (grand, name)");
    // Takes the locks one by one in the order given (one round trip for all of them).
    pg.Exec("CREATE OR REPLACE FUNCTION bh_lock_nodes(keys bigint[], exclusive boolean[]) RETURNS void"
            " LANGUAGE plpgsql AS $$ BEGIN"
            " FOR i IN 1 .. coalesce(array_length(keys, 1), 0) LOOP"
            "  IF exclusive[i] THEN PERFORM pg_advisory_xact_lock(keys[i]);"
            "  ELSE PERFORM pg_advisory_xact_lock_shared(keys[i]); END IF;"
            " END LOOP; END $$");
    pg.Exec("CREATE TABLE IF NOT EXISTS key_clock (id int PRIMARY KEY, last_ms bigint NOT NULL, counter bigint NOT NULL)");
    pg.Exec("INSERT INTO key_clock(id, last_ms, counter) VALUES (1, 0, 0) ON CONFLICT (id) DO NOTHING");
    pg.Exec("CREATE TABLE IF NOT EXISTS account ("
            " email text COLLATE \"C\" PRIMARY KEY,"
            " user_id text COLLATE \"C\" NOT NULL UNIQUE,"
            " display_name text NOT NULL,"
            " password_hash text NOT NULL,"
            " created_at timestamptz NOT NULL DEFAULT now())");
    pg.Exec("CREATE TABLE IF NOT EXISTS device ("
            " player_id text COLLATE \"C\" PRIMARY KEY,"
            " secret_hash text NOT NULL,"
            " created_at timestamptz NOT NULL DEFAULT now())");
    pg.Exec("CREATE TABLE IF NOT EXISTS token ("
            " token_hash text PRIMARY KEY,"
            " owners text[] NOT NULL,"
            " expires_at timestamptz NOT NULL)");
    pg.Exec("CREATE INDEX IF NOT EXISTS token_expiry ON token (expires_at)");
    pg.Exec("CREATE TABLE IF NOT EXISTS signin_hold ("
            " email text COLLATE \"C\" PRIMARY KEY,"
            " failures int NOT NULL,"
            " held_until timestamptz NOT NULL,"
            " last_failure timestamptz NOT NULL)");
  });
}

void PgTree::LockForWrite(const std::vector<DbPath>& paths) {
  // Hierarchical locks: exclusive on each written node, shared on each of its ancestors.
  // Two writes conflict exactly when one's node is the other's node or ancestor.
  std::map<long long, bool> locks;  // key -> exclusive
  for (const auto& p : paths) {
    for (std::size_t n = 0; n < p.size(); ++n) locks.emplace(PathLockKey(DbLeafPath(DbPath(p.begin(), p.begin() + static_cast<long>(n)))), false);
    locks[PathLockKey(DbLeafPath(p))] = true;
  }
  std::vector<std::string> keys, modes;
  for (const auto& [key, exclusive] : locks) {
    keys.push_back(std::to_string(key));
    modes.push_back(exclusive ? "t" : "f");
  }
  pg_.Exec("SELECT bh_lock_nodes($1::bigint[], $2::boolean[])", {PgTextArray(keys), PgTextArray(modes)});
}

void PgTree::Apply(const DbEntries& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [path, value] = entries[i];
    const std::string p = DbLeafPath(path);
    pg_.Exec("DELETE FROM node WHERE path = $1 OR (path >= $2 AND path < $3)", {p, p + "/", p + "0"});
    // A scalar on the way down would hide the new node: it gives way.
    if (!path.empty()) {
      std::vector<std::string> ancestors;
      for (std::size_t n = 0; n < path.size(); ++n) ancestors.push_back(DbLeafPath(DbPath(path.begin(), path.begin() + static_cast<long>(n))));
      pg_.Exec("DELETE FROM node WHERE path = ANY($1::text[])", {PgTextArray(ancestors)});
    }
    std::vector<std::pair<std::string, std::string>> leaves;
    FlattenDbValue(p, value, leaves);
    if (!leaves.empty()) {
      std::vector<std::string> paths, values, grands, names;
      for (auto& [lp, lv] : leaves) {
        DbPath keys = SplitDbPath(lp);
        auto g = Grand(keys);
        grands.push_back(g ? *g : std::string());
        names.push_back(keys.back());
        paths.push_back(std::move(lp));
        values.push_back(std::move(lv));
      }
      // A depth-one leaf has no grand: the empty text stands for it and is stored as NULL.
      pg_.Exec("INSERT INTO node(path, value, grand, name)"
               " SELECT p, v, CASE WHEN strpos(substr(p, 2), '/') = 0 THEN NULL ELSE g END, n"
               " FROM unnest($1::text[], $2::text[], $3::text[], $4::text[]) AS t(p, v, g, n)",
               {PgTextArray(paths), PgTextArray(values), PgTextArray(grands), PgTextArray(names)});
    }
    if (i == 0 && entries.size() > 1 && g_updatePauseMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(g_updatePauseMs.load()));
  }
}

DataSnapshot PgTree::Read(const DbPath& path) {
  const std::string p = DbLeafPath(path);
  PgResult r = pg_.Exec("SELECT path, value FROM node WHERE path = $1 OR (path >= $2 AND path < $3)", {p, p + "/", p + "0"});
  DbNodeBuilder node(path);
  for (int i = 0; i < r.rows(); ++i)
    if (!node.Add(r.text(i, 0), r.text(i, 1))) throw PgError("XX001", "unreadable value at " + r.text(i, 0));
  return std::move(node).Finish();
}

DataSnapshot PgTree::Query(const DbPath& path, const DbQuery& query, const DbPath& orderBy) {
  std::vector<DbQueryRow> rows;
  std::map<std::string, json> whole;  // children already read in full (a nested order-by)
  const std::string p = DbLeafPath(path);
  if (orderBy.size() == 1) {
    // The children's keys from the leaf paths alone (an index-only range scan), their order
    // values from the order index; the answered children are read afterwards.
    PgResult keys = pg_.Exec("SELECT path FROM node WHERE path >= $1 AND path < $2", {p + "/", p + "0"});
    std::map<std::string, json> order;  // child key -> order value (null when missing)
    const std::string objectMark = "/" + orderBy[0] + "/";
    for (int i = 0; i < keys.rows(); ++i) {
      const std::string lp = keys.text(i, 0);
      const std::string k = ChildKeyOf(lp, p.size());
      json& o = order[k];
      // A leaf below P/k/c/: the order child is an object (which sorts after the scalars).
      if (lp.compare(p.size() + 1 + k.size(), objectMark.size(), objectMark) == 0) o = json::object();
    }
    PgResult leaves = pg_.Exec("SELECT path, value FROM node WHERE grand = $1 AND name = $2", {p, orderBy[0]});
    for (int i = 0; i < leaves.rows(); ++i) {
      const std::string lp = leaves.text(i, 0);
      json v = json::parse(leaves.text(i, 1), nullptr, false);
      if (v.is_discarded()) throw PgError("XX001", "unreadable value at " + lp);
      order[ChildKeyOf(lp, p.size())] = std::move(v);
    }
    rows.reserve(order.size());
    for (auto& [k, v] : order) rows.push_back(DbQueryRow{k, std::move(v)});
  } else {
    DataSnapshot all = Read(path);
    for (auto& [k, v] : all.children) {
      rows.push_back(DbQueryRow{k, DbOrderValue(v, orderBy)});
      whole[k] = std::move(v);
    }
  }
  OrderDbQueryRows(rows, query);

  DataSnapshot out;
  out.key = path.empty() ? std::string() : path.back();
  if (rows.empty()) return out;
  if (whole.empty()) {
    std::vector<std::string> wanted;
    for (const auto& r : rows) wanted.push_back(p + "/" + r.key);
    PgResult r = pg_.Exec("SELECT n.path, n.value FROM node n JOIN unnest($1::text[]) AS w(c)"
                          " ON n.path = w.c OR (n.path >= w.c || '/' AND n.path < w.c || '0')",
                          {PgTextArray(wanted)});
    std::map<std::string, DbNodeBuilder> nodes;
    for (const auto& row : rows) {
      DbPath cp = path;
      cp.push_back(row.key);
      nodes.emplace(row.key, DbNodeBuilder(cp));
    }
    for (int i = 0; i < r.rows(); ++i) {
      const std::string lp = r.text(i, 0);
      auto it = nodes.find(ChildKeyOf(lp, p.size()));
      if (it != nodes.end() && !it->second.Add(lp, r.text(i, 1))) throw PgError("XX001", "unreadable value at " + lp);
    }
    for (auto& [k, b] : nodes) whole[k] = std::move(b).Finish().value;
  }
  out.value = json::object();
  for (const auto& row : rows) {
    json v = std::move(whole[row.key]);
    out.value[row.key] = v;
    out.children.emplace_back(row.key, std::move(v));
  }
  out.exists = true;
  return out;
}

std::string PgTree::NewKey() {
  using namespace std::chrono;
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  PgResult r = pg_.Exec("UPDATE key_clock SET last_ms = GREATEST(last_ms, $1::bigint), counter = counter + 1"
                        " WHERE id = 1 RETURNING last_ms, counter",
                        {std::to_string(ms)});
  if (r.rows() != 1) throw PgError("XX000", "the key clock is missing");
  return FreshDbKey(static_cast<unsigned long long>(r.integer(0, 0)), static_cast<unsigned long long>(r.integer(0, 1)));
}

}  // namespace bh::server
