/*
 * Stores typed settings as rows of one SQLite table and falls back to memory when no file can be
 * used. The constructor settles which database is open: the given file, a new one after the old
 * was set aside, or a memory-only one. Setters go through Put and getters through Read, both
 * working on the shared handle db_, which is null while nothing is open. Each row records the type
 * it was written with, and a getter returns its default when that type differs. Prefs hands out
 * the store installed in the current World, or a shared memory-only one.
 */
#include "platform/services/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"
#include "platform/core/World.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// These numbers are written into the type column, so changing one would make stored settings
// unreadable under their old type.
enum Type { INT = 0, REAL = 1, TEXT = 2 };

using Stmt = SqliteStatement;

/// A sound SQLite file answers quick_check with "ok"; anything else is corrupt.
bool Healthy(sqlite3* db) {
  Stmt st(db, "PRAGMA quick_check");
  if (!st.s) return false;
  if (sqlite3_step(st.s) != SQLITE_ROW) return false;
  // Without damage the first row is the single word "ok", so one step is enough.
  const unsigned char* t = sqlite3_column_text(st.s, 0);
  return t && std::string(reinterpret_cast<const char*>(t)) == "ok";
}
}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(const fs::path& file) : file_(file) {
  // A store this class made is never empty (the schema is written at once): a 0-byte file is
  // one that lost its contents, and SQLite would take it as a sound empty database.
  std::error_code sizeEc;
  const bool emptied = file.string() != ":memory:" && fs::is_regular_file(file, sizeEc) && fs::file_size(file, sizeEc) == 0;
  if (!emptied && Open(file)) return;
  if (file.string() == ":memory:") return;
  // Keep the unreadable file for the player to recover; never write over it.
  Close();
  std::error_code ec;
  fs::path aside = file;
  aside += ".corrupt";
  // Looks for a free name so that an earlier copy is not overwritten by the rename: first
  // ".corrupt", then ".corrupt-1", ".corrupt-2" and so on.
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += ".corrupt-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  // The log can hold commits that have not reached the main file. SQLite finds it by name, so it
  // has to move along under the new name and must not stay beside the store created next.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file;
    side += suffix;
    if (fs::exists(side, ec)) {
      fs::path sideAside = aside;
      sideAside += suffix;
      fs::rename(side, sideAside, ec);
    }
  }
  if (ec) {
    Log::Error("key-value store " + file.string() + " is unreadable and could not be moved aside (" + ec.message() +
               "); settings are kept in memory for this run");
    Open(":memory:");
    return;
  }
  quarantined_ = aside;
  Log::Error("key-value store " + file.string() + (emptied ? " was empty (0 bytes)" : " was unreadable") +
             "; kept as " + aside.string() + ", starting a new one");
  if (!Open(file)) {
    // A failed open can leave a handle in db_; it is closed before db_ is used for the memory
    // database.
    Close();
    Log::Error("cannot create key-value store " + file.string() + "; settings are kept in memory for this run");
    Open(":memory:");
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() { Close(); }

// Can be called repeatedly: the null left behind is also what Put, Read and the other operations
// test.
void SqliteKeyValueStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// May return false with a handle still in db_, which the caller has to close before opening again.
bool SqliteKeyValueStore::Open(const fs::path& file) {
  if (file.string() != ":memory:") {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // A new store is made whole beside its place and renamed into it: a kill while it is
    // made leaves no file, never a 0-byte one (which reads as a store that lost its data).
    if (!fs::exists(file, ec)) {
      fs::path fresh = file;
      // The process id keeps two processes that start together from building the same temporary
      // file.
      fresh += ".new-" + std::to_string(::getpid());
      if (!OpenFile(fresh)) {
        Close();
        fs::remove(fresh, ec);
        return false;
      }
      // Closing the last connection folds the log back into the database file. The rename moves
      // just that one file, so closing has to come first.
      Close();
      fs::rename(fresh, file, ec);
      if (ec) return false;
    }
  }
  return OpenFile(file);
}

bool SqliteKeyValueStore::OpenFile(const fs::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 2000);
  // Checked before the statements below, so the schema is not written into a damaged file.
  if (!Healthy(db_)) return false;
  return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
         Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, type INTEGER NOT NULL, text TEXT, num REAL)");
}

bool SqliteKeyValueStore::Exec(const char* sql) const {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    Log::Warning("key-value store: " + msg);
    return false;
  }
  return true;
}

// Inserts or overwrites in one statement, so a key has one row whatever type it had before. The
// key is bound with its length because a string_view need not end in a zero byte.
void SqliteKeyValueStore::Put(std::string_view key, int type, const std::string& text, double num) {
  if (!db_) return;
  Stmt st(db_, "INSERT INTO kv(key, type, text, num) VALUES(?1, ?2, ?3, ?4) "
               "ON CONFLICT(key) DO UPDATE SET type = ?2, text = ?3, num = ?4");
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st.s, 2, type);
  sqlite3_bind_text(st.s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(st.s, 4, num);
  if (sqlite3_step(st.s) != SQLITE_DONE) Log::Error("key-value store write failed: " + std::string(sqlite3_errmsg(db_)));
}

// On false the outputs are left as they were, so callers must test the result before they look at
// type, text or num.
bool SqliteKeyValueStore::Read(std::string_view key, int& type, std::string& text, double& num) const {
  if (!db_) return false;
  Stmt st(db_, "SELECT type, text, num FROM kv WHERE key = ?1");
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return false;
  type = sqlite3_column_int(st.s, 0);
  const unsigned char* t = sqlite3_column_text(st.s, 1);
  text = t ? reinterpret_cast<const char*>(t) : "";
  num = sqlite3_column_double(st.s, 2);
  return true;
}

// The type has to match exactly: after SetFloat("x", 1.5), GetInt("x", 7) returns 7, not 1.
// Integers travel through the REAL column without loss, since a double holds every 32-bit int
// exactly.
int SqliteKeyValueStore::GetInt(std::string_view key, int def) const {
  int type;
  std::string text;
  double num;
  if (!Read(key, type, text, num) || type != INT) return def;
  return static_cast<int>(num);
}
float SqliteKeyValueStore::GetFloat(std::string_view key, float def) const {
  int type;
  std::string text;
  double num;
  if (!Read(key, type, text, num) || type != REAL) return def;
  return static_cast<float>(num);
}
std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view def) const {
  int type;
  std::string text;
  double num;
  if (!Read(key, type, text, num) || type != TEXT) return std::string(def);
  return text;
}
// True for a value of any type, so a getter can still return its default for a key that exists.
bool SqliteKeyValueStore::HasKey(std::string_view key) const {
  int type;
  std::string text;
  double num;
  return Read(key, type, text, num);
}
void SqliteKeyValueStore::SetInt(std::string_view key, int v) { Put(key, INT, {}, v); }
void SqliteKeyValueStore::SetFloat(std::string_view key, float v) { Put(key, REAL, {}, v); }
void SqliteKeyValueStore::SetString(std::string_view key, std::string_view v) { Put(key, TEXT, std::string(v), 0); }
void SqliteKeyValueStore::DeleteKey(std::string_view key) {
  if (!db_) return;
  Stmt st(db_, "DELETE FROM kv WHERE key = ?1");
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(st.s);
}
void SqliteKeyValueStore::DeleteAll() {
  if (db_) Exec("DELETE FROM kv");
}
std::string SqliteKeyValueStore::Problem() const {
  // A file set aside in this run comes first; one left by an earlier run is looked for on disk
  // below.
  if (!quarantined_.empty()) return "the device store " + file_.string() + " could not be read (kept as " + quarantined_.string() + ")";
  if (file_.string() == ":memory:") return {};
  // Set aside by an earlier run and not yet dealt with.
  fs::path aside = file_;
  aside += ".corrupt";
  std::error_code ec;
  if (fs::exists(aside, ec)) return "an earlier device store could not be read (kept as " + aside.string() + ")";
  return {};
}

// Writes are already committed by the time this runs; it moves them from the log into the main
// file. PASSIVE does as much as it can without waiting for other users of the database.
void SqliteKeyValueStore::Save() {
  if (db_) Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

IKeyValueStore& Prefs() {
  if (World* w = World::CurrentOrNull())
    if (auto* s = w->services().Get<IKeyValueStore>()) return *s;
  // Made on first need and kept until the process ends. The World is asked on each call, so a
  // store installed later takes over, without the values written here.
  static std::unique_ptr<SqliteKeyValueStore> fallback;
  if (!fallback) {
    Log::Warning("no key-value store installed; using a memory-only one");
    fallback = std::make_unique<SqliteKeyValueStore>(":memory:");
  }
  return *fallback;
}

}  // namespace bh
