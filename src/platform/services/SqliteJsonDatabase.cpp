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
#include "platform/services/DbTree.h"

namespace bh {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Stmt = SqliteStatement;

// Milliseconds since the epoch from the wall clock, which can be set back while the process runs;
// NewKey guards against that.
long long SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

// A failed open still leaves a constructed object: db_ is null, status_ holds the reason, and
// every operation checks for it through Usable or available().
SqliteJsonDatabase::SqliteJsonDatabase(const fs::path& file, Poster post, Options options)
    : file_(file), post_(std::move(post)), options_(std::move(options)) {
  if (!options_.clockMs) options_.clockMs = SystemMs;
  if (Open(file)) {
    status_ = "Available";
    return;
  }
  // sqlite3_open_v2 can hand out a handle even when it fails, and the checks in Open fail with the
  // handle still open, so it is closed here. The null db_ is what marks the database unavailable.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  Log::Error("database " + file.string() + " is unavailable: " + status_ + " (the file is left as it is)");
}

SqliteJsonDatabase::~SqliteJsonDatabase() {
  // Must come before the close, since pending writes need the handle. When db_ is null nothing is
  // pending, because Enqueue refuses writes then.
  Flush();
  if (db_) sqlite3_close(db_);
}

// Looks before it writes: the health check and the table check run first, and the statements that
// change the file come last, so a file that is damaged or belongs to something else is refused
// unchanged.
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
  // CREATE is passed just for a file that was found missing. One that existed a moment ago and has
  // since vanished then fails to open instead of coming back empty.
  if (!existed) flags |= SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    status_ = std::string("UnavailableOther: cannot open (") + (db_ ? sqlite3_errmsg(db_) : "out of memory") + ")";
    return false;
  }
  // Lets a statement wait up to 2 seconds for a lock held by another connection before it fails as
  // busy.
  sqlite3_busy_timeout(db_, 2000);
  {
    Stmt st(db_, "PRAGMA quick_check");
    const unsigned char* t = nullptr;
    // quick_check gives one row "ok" for a sound file, or rows describing the damage. When there
    // is no row at all, t stays null and the connection's error message is reported instead.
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
  // Zero tables means a fresh or empty file, which may be set up below. Otherwise both node and
  // meta must be there; further tables beside them are tolerated. A file with one foreign table
  // gives tables = 1, ours = 0 and is refused.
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

// Runs SQL that needs no parameters and no rows. The error text is allocated by SQLite, so it has
// to go back through sqlite3_free, which accepts null.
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

// Answers even when the database is unavailable. The state is copied at the time of the call and
// the task holds no reference to this object, so it can still run after the database is gone.
void SqliteJsonDatabase::CheckAvailability(DbAvailabilityCallback done) {
  if (!done) return;
  bool ok = available();
  std::string st = status_;
  post_([done = std::move(done), ok, st] { done(ok, st); }, options_.latencySeconds);
}

// The parent is just validated; the key is built from a time and a counter kept in meta, so both
// survive a restart. An empty string means that no key was made.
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
  // IMMEDIATE takes the write lock before the counters are read. With a plain BEGIN, two processes
  // could read the same keySeq before either one wrote it back.
  if (!Exec("BEGIN IMMEDIATE")) return {};
  // The time part never goes back, and the counter orders keys made in the same millisecond.
  long long ms = std::max(options_.clockMs(), readMeta("lastKeyMs"));
  // The counter grows with each key and is not reset when the time moves on. With lastKeyMs = 1000
  // and keySeq = 7, a clock set back to 990 gives time 1000 and counter 8.
  long long seq = readMeta("keySeq") + 1;
  if (!writeMeta("lastKeyMs", ms) || !writeMeta("keySeq", seq)) {
    Exec("ROLLBACK");
    Log::Error("database new key failed: " + std::string(sqlite3_errmsg(db_)));
    return {};
  }
  Exec("COMMIT");
  return FreshDbKey(static_cast<unsigned long long>(ms), static_cast<unsigned long long>(seq));
}

void SqliteJsonDatabase::Set(const DbPath& path, json value, DbWriteCallback done) {
  std::vector<std::pair<DbPath, json>> e;
  e.emplace_back(path, std::move(value));
  Enqueue(std::move(e), std::move(done));
}
// With null as the value, UpdateNow deletes the old rows and has no leaves to insert.
void SqliteJsonDatabase::Remove(const DbPath& path, DbWriteCallback done) { Set(path, nullptr, std::move(done)); }
void SqliteJsonDatabase::Update(std::vector<std::pair<DbPath, json>> entries, DbWriteCallback done) {
  Enqueue(std::move(entries), std::move(done));
}

// Checks the paths and the keys inside the values at once, so a refused write gets no id, is never
// queued and its callback is not called. An accepted write waits in pending_ until ApplyPending or
// Flush takes it.
void SqliteJsonDatabase::Enqueue(std::vector<std::pair<DbPath, json>> entries, DbWriteCallback done) {
  if (!Usable("write")) return;
  for (const auto& [p, v] : entries) {
    if (!CheckDbPath(p, "write")) return;
    if (!DbValueKeysValid(v)) {
      Log::Error("database write refused: invalid key inside the value for " + DbPathText(p));
      return;
    }
  }
  // Ids rise, and pending_ is a map ordered by id, so Flush applies the writes in the order they
  // were issued.
  const long long id = ++nextWrite_;
  pending_[id] = PendingWrite{std::move(entries), std::move(done)};
  std::weak_ptr<SqliteJsonDatabase> self = weak_from_this();
  if (self.expired()) {  // not owned by a shared_ptr: nothing can deliver later, so apply now
    ApplyPending(id);
    return;
  }
  // The task carries the id and a weak pointer, not the data: it does not keep the database alive,
  // and the entries stay in pending_ where the destructor can still apply them.
  post_([self, id] {
    if (auto s = self.lock()) s->ApplyPending(id);
  }, options_.latencySeconds);
}

void SqliteJsonDatabase::ApplyPending(long long id) {
  auto it = pending_.find(id);
  // Flush may have applied this write already; the task posted for it then finds nothing to do.
  if (it == pending_.end()) return;
  PendingWrite w = std::move(it->second);
  // Erased before the write and its callback run, so a callback that issues writes or calls Flush
  // cannot apply this one a second time.
  pending_.erase(it);
  bool ok = UpdateNow(w.entries);
  // An empty string tells the callback that the write succeeded.
  if (w.done) w.done(ok ? std::string() : std::string("write failed"));
}

// Takes the lowest id first until none is left. The callbacks of writes applied here are not
// called.
void SqliteJsonDatabase::Flush() {
  while (!pending_.empty()) {
    auto it = pending_.begin();
    PendingWrite w = std::move(it->second);
    pending_.erase(it);
    UpdateNow(w.entries);
  }
}

// Checks the paths again because tools call this directly, without passing through Enqueue. Each
// entry replaces its whole subtree: old rows are deleted first, then the new leaves are inserted.
bool SqliteJsonDatabase::UpdateNow(const std::vector<std::pair<DbPath, json>>& entries) {
  if (!Usable("write") || options_.readOnly) return false;
  for (const auto& e : entries)
    if (!CheckDbPath(e.first, "write")) return false;
  // Entries are applied one after another, so with "/a" and "/a/b" in one update the later one
  // would delete rows the earlier one had just written. Such an update is refused before the
  // transaction starts.
  if (auto o = OverlappingDbPaths(entries)) {
    Log::Error("database update refused: " + DbPathText(entries[o->first].first) + " overlaps " +
               DbPathText(entries[o->second].first));
    return false;
  }
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const auto& [path, value] : entries) {
    const std::string p = DbLeafPath(path);
    {  // the node itself and its subtree
      Stmt st(db_, "DELETE FROM node WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
      st.Bind(1, p);
      st.Bind(2, p + "/");
      // "0" is the character right after "/" in ASCII. For "/a/b" the range from "/a/b/" up to
      // "/a/b0" takes in "/a/b/c" but leaves out the sibling "/a/bc".
      st.Bind(3, p + "0");
      // Once a step has failed, the ones after it are skipped, and the whole transaction is rolled
      // back below.
      ok = ok && sqlite3_step(st.s) == SQLITE_DONE;
    }
    // A scalar on the way down would hide the new node: it gives way.
    for (std::size_t n = 0; n < path.size(); ++n) {
      Stmt st(db_, "DELETE FROM node WHERE path = ?1");
      // The first n keys of the path, so the node itself is not included. For a/b/c, n runs over
      // 0, 1 and 2 and clears a leaf at the root, at /a and at /a/b; arrays are leaves too and
      // give way as well.
      st.Bind(1, DbLeafPath(DbPath(path.begin(), path.begin() + static_cast<long>(n))));
      ok = ok && sqlite3_step(st.s) == SQLITE_DONE;
    }
    std::vector<std::pair<std::string, std::string>> leaves;
    FlattenDbValue(p, value, leaves);
    for (const auto& [lp, lv] : leaves) {
      // A plain INSERT is enough because the deletes above have cleared these paths; a path that
      // occurs twice would break the primary key and fail the update.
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

// nullopt means refused or failed. A node with no rows is not a failure: the builder finishes
// without having been given a leaf.
std::optional<DataSnapshot> SqliteJsonDatabase::ReadNow(const DbPath& path) const {
  if (!CheckDbPath(path, "read") || !Usable("read")) return std::nullopt;
  DbNodeBuilder node(path);
  const std::string p = DbLeafPath(path);
  Stmt st(db_, "SELECT path, value FROM node WHERE path = ?1 OR (path >= ?2 AND path < ?3) ORDER BY path");
  st.Bind(1, p);
  st.Bind(2, p + "/");
  st.Bind(3, p + "0");
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    const char* lp = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    if (!node.Add(lp, reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)))) {
      Log::Error(std::string("database read failed: unreadable value at ") + lp);
      return std::nullopt;
    }
  }
  // The loop ends on any result other than a row. Without this test an error halfway through would
  // pass off a partial tree as the whole node.
  if (rc != SQLITE_DONE) {
    Log::Error("database read failed: " + std::string(sqlite3_errmsg(db_)));
    return std::nullopt;
  }
  return std::move(node).Finish();
}

// Reads the whole node and then orders its children in memory, so the cost follows the size of the
// node and not the number of rows the query keeps.
std::optional<DataSnapshot> SqliteJsonDatabase::QueryNow(const DbPath& path, const DbQuery& q) const {
  DbPath by;
  if (const std::string problem = CheckDbQuery(q, by); !problem.empty()) {
    Log::Error("database query refused: " + problem);
    return std::nullopt;
  }
  auto snap = ReadNow(path);
  if (!snap) return std::nullopt;
  std::vector<DbQueryRow> rows;
  std::map<std::string, json> values;
  for (auto& [k, v] : snap->children) {
    // The order value has to be taken before the next line moves the child out. Rows carry just
    // the key and that value; the child itself waits in values until the rows are settled.
    rows.push_back(DbQueryRow{k, DbOrderValue(v, by)});
    values[k] = std::move(v);
  }
  OrderDbQueryRows(rows, q);
  DataSnapshot out;
  out.key = snap->key;
  out.value = json::object();
  for (auto& r : rows) {
    // Copied here and moved on the next line; the other way round would store an emptied value.
    // The JSON object sorts its members by key, so the order of the query survives in children
    // alone.
    out.value[r.key] = values[r.key];
    out.children.emplace_back(r.key, std::move(values[r.key]));
  }
  out.exists = !out.children.empty();
  if (!out.exists) out.value = nullptr;
  return out;
}

// The tree is read when the answer is due, so writes applied in the meantime are seen. A refused
// or failed read is logged and done is not called.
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
  // The query itself is checked later, by QueryNow, so a bad one is logged when its answer would
  // be due.
  if (!CheckDbPath(path, "query") || !Usable("query") || !done) return;
  std::weak_ptr<SqliteJsonDatabase> self = weak_from_this();
  post_([self, path, query, done = std::move(done)] {
    auto s = self.lock();
    if (!s) return;
    if (auto snap = s->QueryNow(path, query)) done(*snap);
  }, options_.latencySeconds);
}

}  // namespace bh
