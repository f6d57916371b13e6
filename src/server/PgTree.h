#pragma once
// The JSON tree kept in PostgreSQL with the embedded backend's semantics (docs/database.md):
// one row per leaf, the tree rules of platform/services/DbTree.
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "platform/services/JsonDatabase.h"
#include "server/PgConnection.h"

namespace bh::server {

using DbEntries = std::vector<std::pair<DbPath, nlohmann::json>>;

/// Creates the tables and indexes when they are missing (several processes may do it at once).
void CreateSchema(PgConnection& pg);

/// Reads and writes inside the caller's transaction: each call assumes one is open.
class PgTree {
 public:
  explicit PgTree(PgConnection& pg) : pg_(pg) {}

  /// Locks every path of the update against concurrent writes that overlap it (an ancestor,
  /// the node itself or a descendant), in one fixed order so that writers never deadlock.
  void LockForWrite(const std::vector<DbPath>& paths);
  /// Applies the entries (already checked: valid keys, no overlap) in order.
  void Apply(const DbEntries& entries);
  [[nodiscard]] DataSnapshot Read(const DbPath& path);
  /// `orderBy` is the checked order-by child (CheckDbQuery).
  [[nodiscard]] DataSnapshot Query(const DbPath& path, const DbQuery& query, const DbPath& orderBy);
  /// A fresh time-ordered key; the last time and the counter are shared by every process.
  [[nodiscard]] std::string NewKey();

 private:
  PgConnection& pg_;
};

/// A test hook: the server sleeps this long after the first entry of every multi-path
/// update, inside its transaction (so a test can kill it there). 0 = never.
void SetUpdatePauseForTests(int milliseconds);

}  // namespace bh::server
