// Storage: table node(path, value) holds one row per leaf of the tree. A leaf is a JSON
// scalar or array; objects exist only through their leaves, so a node with no leaves below
// it does not exist (null and {} remove). Paths are keys joined as "/a/b"; since a key
// never holds "/", the subtree of P is the range [P + "/", P + "0") and reads are one
// indexed range scan. Every write runs in one transaction (WAL journal), so a killed
// process keeps each update whole or not at all.
#include "platform/services/SqliteJsonDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"
#include "platform/services/DatabasePath.h"

namespace bh {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Stmt = SqliteStatement;

std::string Encode(const DbPath& p) {
  std::string s;
  for (const auto& k : p) s += "/" + k;
  return s;
}

/// Integer-looking keys sort numerically before all other keys, which sort by bytes.
bool IntKey(const std::string& k, long long& v) {
  if (k.empty() || k.size() > 18) return false;
  if (k[0] == '-' || (k[0] == '0' && k.size() > 1)) return false;
  v = 0;
  for (char c : k) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}
bool KeyLess(const std::string& a, const std::string& b) {
  long long x = 0, y = 0;
  bool ia = IntKey(a, x), ib = IntKey(b, y);
  if (ia && ib) return x < y;
  if (ia != ib) return ia;
  return a < b;
}

int Rank(const json& v) {
  if (v.is_null()) return 0;
  if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
  if (v.is_number()) return 3;
  if (v.is_string()) return 4;
  return 5;
}
/// <0, 0, >0 in the database's value order.
int CompareValues(const json& a, const json& b) {
  int ra = Rank(a), rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 3) {
    if (a.is_number_integer() && b.is_number_integer()) {
      auto x = a.get<long long>(), y = b.get<long long>();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    double x = a.get<double>(), y = b.get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ra == 4) {
    int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return 0;  // objects compare equal among themselves: the key decides
}

void Flatten(const std::string& prefix, const json& v, std::vector<std::pair<std::string, std::string>>& out) {
  if (v.is_null()) return;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) Flatten(prefix + "/" + it.key(), it.value(), out);
    return;
  }
  out.emplace_back(prefix, v.dump());
}

/// Every key inside the value must be valid too, or a nested key could address another node.
bool ValueKeysValid(const json& v) {
  if (!v.is_object()) return true;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!IsValidDbKey(it.key()) || !ValueKeysValid(it.value())) return false;
  return true;
}

bool IsPrefix(const DbPath& a, const DbPath& b) {
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

const char* ALPHABET = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
std::string Base64Ordered(unsigned long long v, int width) {
  std::string s(static_cast<std::size_t>(width), '-');
  for (int i = width - 1; i >= 0; --i) {
    s[static_cast<std::size_t>(i)] = ALPHABET[v % 64];
    v /= 64;
  }
  return s;
}

long long SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

SqliteJsonDatabase::SqliteJsonDatabase(const fs::path& file, Poster post, Options options)
    : file_(file), post_(std::move(post)), options_(std::move(options)) {
  if (!options_.clockMs) options_.clockMs = SystemMs;
  if (Open(file)) {
    status_ = "Available";
    return;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  Log::Error("database " + file.string() + " is unavailable: " + status_ + " (the file is left as it is)");
}

SqliteJsonDatabase::~SqliteJsonDatabase() {
  Flush();
  if (db_) sqlite3_close(db_);
}

bool SqliteJsonDatabase::Open(const fs::path& file) {
  const bool memory = file.string() == ":memory:";
  std::error_code ec;
  const bool existed = memory || fs::exists(file, ec);
  if (!existed && options_.readOnly) {
    status_ = "UnavailableMissing: no database at " + file.string();
    return false;
  }
  if (!existed && file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  int flags = options_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (!existed) flags |= SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    status_ = std::string("UnavailableOther: cannot open (") + (db_ ? sqlite3_errmsg(db_) : "out of memory") + ")";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  {
    Stmt st(db_, "PRAGMA quick_check");
    const unsigned char* t = nullptr;
    if (st.s && sqlite3_step(st.s) == SQLITE_ROW) t = sqlite3_column_text(st.s, 0);
    if (!t || std::string(reinterpret_cast<const char*>(t)) != "ok") {
      status_ = std::string("UnavailableCorrupt: ") + (t ? reinterpret_cast<const char*>(t) : sqlite3_errmsg(db_));
      return false;
    }
  }
  int tables = 0, ours = 0;
  {
    Stmt st(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (st.s && sqlite3_step(st.s) == SQLITE_ROW) {
      ++tables;
      std::string n = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      if (n == "node" || n == "meta") ++ours;
    }
  }
  if (tables > 0 && ours != 2) {
    status_ = "UnavailableCorrupt: not a game database";
    return false;
  }
  if (options_.readOnly) {
    if (tables == 0) {
      status_ = "UnavailableMissing: empty file";
      return false;
    }
    return true;
  }
  return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
         Exec("CREATE TABLE IF NOT EXISTS node (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID") &&
         Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

bool SqliteJsonDatabase::Exec(const char* sql) const {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Error(std::string("database: ") + (err ? err : "unknown error"));
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool SqliteJsonDatabase::Usable(std::string_view operation) const {
  if (db_) return true;
  Log::Error("database " + std::string(operation) + " refused: " + status_);
  return false;
}

std::string SqliteJsonDatabase::Address() const {
  const std::string f = file_.string();
  return f == ":memory:" ? "sqlite::memory:" : RedactCredentials("sqlite://" + fs::absolute(file_).string());
}

void SqliteJsonDatabase::CheckAvailability(DbAvailabilityCallback done) {
  if (!done) return;
  bool ok = available();
  std::string st = status_;
  post_([done = std::move(done), ok, st] { done(ok, st); }, options_.latencySeconds);
}

std::string SqliteJsonDatabase::NewKey(const DbPath& parent) {
  if (!CheckDbPath(parent, "new key") || !Usable("new key") || options_.readOnly) return {};
  auto readMeta = [&](const char* k) {
    Stmt st(db_, "SELECT value FROM meta WHERE key = ?1");
    st.Bind(1, k);
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
  };
  auto writeMeta = [&](const char* k, long long v) {
    Stmt st(db_, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    st.Bind(1, k);
    sqlite3_bind_int64(st.s, 2, v);
    return sqlite3_step(st.s) == SQLITE_DONE;
  };
  if (!Exec("BEGIN IMMEDIATE")) return {};
  // The time part never goes back, and the counter orders keys made in the same millisecond.
  long long ms = std::max(options_.clockMs(), readMeta("lastKeyMs"));
  long long seq = readMeta("keySeq") + 1;
  if (!writeMeta("lastKeyMs", ms) || !writeMeta("keySeq", seq)) {
    Exec("ROLLBACK");
    Log::Error("database new key failed: " + std::string(sqlite3_errmsg(db_)));
    return {};
  }
  Exec("COMMIT");
  return Base64Ordered(static_cast<unsigned long long>(ms), 8) + Base64Ordered(static_cast<unsigned long long>(seq), 12);
}

void SqliteJsonDatabase::Set(const DbPath& path, json value, DbWriteCallback done) {
  std::vector<std::pair<DbPath, json>> e;
  e.emplace_back(path, std::move(value));
  Enqueue(std::move(e), std::move(done));
}
void SqliteJsonDatabase::Remove(const DbPath& path, DbWriteCallback done) { Set(path, nullptr, std::move(done)); }
void SqliteJsonDatabase::Update(std::vector<std::pair<DbPath, json>> entries, DbWriteCallback done) {
  Enqueue(std::move(entries), std::move(done));
}

void SqliteJsonDatabase::Enqueue(std::vector<std::pair<DbPath, json>> entries, DbWriteCallback done) {
  if (!Usable("write")) return;
  for (const auto& [p, v] : entries) {
    if (!CheckDbPath(p, "write")) return;
    if (!ValueKeysValid(v)) {
      Log::Error("database write refused: invalid key inside the value for " + DbPathText(p));
      return;
    }
  }
  const long long id = ++nextWrite_;
  pending_[id] = PendingWrite{std::move(entries), std::move(done)};
  std::weak_ptr<SqliteJsonDatabase> self = weak_from_this();
  if (self.expired()) {  // not owned by a shared_ptr: nothing can deliver later, so apply now
    ApplyPending(id);
    return;
  }
  post_([self, id] {
    if (auto s = self.lock()) s->ApplyPending(id);
  }, options_.latencySeconds);
}

void SqliteJsonDatabase::ApplyPending(long long id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  PendingWrite w = std::move(it->second);
  pending_.erase(it);
  bool ok = UpdateNow(w.entries);
  if (w.done) w.done(ok ? std::string() : std::string("write failed"));
}

void SqliteJsonDatabase::Flush() {
  while (!pending_.empty()) {
    auto it = pending_.begin();
    PendingWrite w = std::move(it->second);
    pending_.erase(it);
    UpdateNow(w.entries);
  }
}

bool SqliteJsonDatabase::UpdateNow(const std::vector<std::pair<DbPath, json>>& entries) {
  if (!Usable("write") || options_.readOnly) return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!CheckDbPath(entries[i].first, "write")) return false;
    for (std::size_t j = 0; j < entries.size(); ++j)
      if (i != j && IsPrefix(entries[i].first, entries[j].first)) {
        Log::Error("database update refused: " + DbPathText(entries[i].first) + " overlaps " +
                   DbPathText(entries[j].first));
        return false;
      }
  }
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const auto& [path, value] : entries) {
    const std::string p = Encode(path);
    {  // the node itself and its subtree
      Stmt st(db_, "DELETE FROM node WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
      st.Bind(1, p);
      st.Bind(2, p + "/");
      st.Bind(3, p + "0");
      ok = ok && sqlite3_step(st.s) == SQLITE_DONE;
    }
    // A scalar on the way down would hide the new node: it gives way.
    for (std::size_t n = 0; n < path.size(); ++n) {
      Stmt st(db_, "DELETE FROM node WHERE path = ?1");
      st.Bind(1, Encode(DbPath(path.begin(), path.begin() + static_cast<long>(n))));
      ok = ok && sqlite3_step(st.s) == SQLITE_DONE;
    }
    std::vector<std::pair<std::string, std::string>> leaves;
    Flatten(p, value, leaves);
    for (const auto& [lp, lv] : leaves) {
      Stmt st(db_, "INSERT INTO node(path, value) VALUES(?1, ?2)");
      st.Bind(1, lp);
      st.Bind(2, lv);
      ok = ok && sqlite3_step(st.s) == SQLITE_DONE;
    }
    if (!ok) break;
  }
  if (!ok) {
    Log::Error("database write failed, nothing applied: " + std::string(sqlite3_errmsg(db_)));
    Exec("ROLLBACK");
    return false;
  }
  return Exec("COMMIT");
}

std::optional<DataSnapshot> SqliteJsonDatabase::ReadNow(const DbPath& path) const {
  if (!CheckDbPath(path, "read") || !Usable("read")) return std::nullopt;
  DataSnapshot snap;
  snap.key = path.empty() ? std::string() : path.back();
  const std::string p = Encode(path);
  Stmt st(db_, "SELECT path, value FROM node WHERE path = ?1 OR (path >= ?2 AND path < ?3) ORDER BY path");
  st.Bind(1, p);
  st.Bind(2, p + "/");
  st.Bind(3, p + "0");
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    std::string lp(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    json leaf = json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)), nullptr, false);
    if (leaf.is_discarded()) {
      Log::Error("database read failed: unreadable value at " + lp);
      return std::nullopt;
    }
    if (lp == p) {
      snap.value = std::move(leaf);
      continue;
    }
    json* at = &snap.value;
    for (const auto& k : SplitDbPath(std::string_view(lp).substr(p.size()))) {
      if (!at->is_object()) *at = json::object();
      at = &(*at)[k];
    }
    *at = std::move(leaf);
  }
  if (rc != SQLITE_DONE) {
    Log::Error("database read failed: " + std::string(sqlite3_errmsg(db_)));
    return std::nullopt;
  }
  snap.exists = !snap.value.is_null();
  if (snap.value.is_object()) {
    for (auto it = snap.value.begin(); it != snap.value.end(); ++it) snap.children.emplace_back(it.key(), it.value());
    std::stable_sort(snap.children.begin(), snap.children.end(),
                     [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
  }
  return snap;
}

std::optional<DataSnapshot> SqliteJsonDatabase::QueryNow(const DbPath& path, const DbQuery& q) const {
  DbPath by = SplitDbPath(q.orderByChild);
  if (by.empty() || !CheckDbPath(by, "query")) {
    if (by.empty()) Log::Error("database query refused: no child to order by");
    return std::nullopt;
  }
  if ((q.limitToFirst && *q.limitToFirst < 0) || (q.limitToLast && *q.limitToLast < 0)) {
    Log::Error("database query refused: negative limit");
    return std::nullopt;
  }
  auto snap = ReadNow(path);
  if (!snap) return std::nullopt;
  struct Row {
    std::string key;
    json value;
    json order;
  };
  std::vector<Row> rows;
  for (auto& [k, v] : snap->children) {
    const json* o = &v;
    for (const auto& seg : by) {
      if (!o->is_object() || !o->contains(seg)) {
        o = nullptr;
        break;
      }
      o = &(*o)[seg];
    }
    json order = o ? *o : json();
    if (q.equalTo && CompareValues(order, *q.equalTo) != 0) continue;
    rows.push_back(Row{k, v, std::move(order)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    int c = CompareValues(a.order, b.order);
    return c != 0 ? c < 0 : KeyLess(a.key, b.key);
  });
  if (q.limitToFirst && rows.size() > static_cast<std::size_t>(*q.limitToFirst))
    rows.resize(static_cast<std::size_t>(*q.limitToFirst));
  if (q.limitToLast && rows.size() > static_cast<std::size_t>(*q.limitToLast))
    rows.erase(rows.begin(), rows.end() - *q.limitToLast);
  DataSnapshot out;
  out.key = snap->key;
  out.children.clear();
  out.value = json::object();
  for (auto& r : rows) {
    out.value[r.key] = r.value;
    out.children.emplace_back(r.key, std::move(r.value));
  }
  out.exists = !out.children.empty();
  if (!out.exists) out.value = nullptr;
  return out;
}

void SqliteJsonDatabase::Get(const DbPath& path, DbReadCallback done) {
  if (!CheckDbPath(path, "read") || !Usable("read") || !done) return;
  std::weak_ptr<SqliteJsonDatabase> self = weak_from_this();
  post_([self, path, done = std::move(done)] {
    auto s = self.lock();
    if (!s) return;
    if (auto snap = s->ReadNow(path)) done(*snap);
  }, options_.latencySeconds);
}

void SqliteJsonDatabase::Query(const DbPath& path, const DbQuery& query, DbReadCallback done) {
  if (!CheckDbPath(path, "query") || !Usable("query") || !done) return;
  std::weak_ptr<SqliteJsonDatabase> self = weak_from_this();
  post_([self, path, query, done = std::move(done)] {
    auto s = self.lock();
    if (!s) return;
    if (auto snap = s->QueryNow(path, query)) done(*snap);
  }, options_.latencySeconds);
}

}  // namespace bh
