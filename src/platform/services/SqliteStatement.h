#pragma once
// A prepared SQLite statement that finalizes itself.
#include <sqlite3.h>

#include <string>

namespace bh {

struct SqliteStatement {
  sqlite3_stmt* s = nullptr;
  SqliteStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~SqliteStatement() { sqlite3_finalize(s); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  void Bind(int i, const std::string& t) { sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT); }
  /// Column `i` of the current row as text ("" for NULL).
  [[nodiscard]] std::string Text(int i) const {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
};

}  // namespace bh
