#pragma once
// The hosted JSON database: a tree of keyed nodes. Every answer arrives later on the main
// loop, never inside the call, exactly as a remote service would deliver it.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bh {

/// A node's address as separate keys; each key is checked (IsValidDbKey) before use.
using DbPath = std::vector<std::string>;

/// What a read or a query found.
struct DataSnapshot {
  std::string key;
  bool exists = false;
  nlohmann::json value;  ///< null when the node does not exist
  /// Direct children in key order, or in the query's order for a query result.
  std::vector<std::pair<std::string, nlohmann::json>> children;
  [[nodiscard]] std::string GetRawJsonValue() const { return exists ? value.dump() : std::string(); }
  [[nodiscard]] std::size_t ChildrenCount() const noexcept { return children.size(); }
};

/// Children ordered by the value of one child (missing first, then false, true, numbers,
/// strings, objects; ties by key), optionally filtered and cut.
struct DbQuery {
  std::string orderByChild;
  std::optional<nlohmann::json> equalTo;
  std::optional<int> limitToFirst;
  std::optional<int> limitToLast;
};

using DbReadCallback = std::function<void(const DataSnapshot&)>;
/// Completion of a write: empty error text on success.
using DbWriteCallback = std::function<void(const std::string& error)>;
/// Start-up check: available, and a status text naming the reason when not.
using DbAvailabilityCallback = std::function<void(bool available, const std::string& status)>;

class IJsonDatabase {
 public:
  virtual ~IJsonDatabase() = default;
  virtual void CheckAvailability(DbAvailabilityCallback done) = 0;
  /// The configured address, with any credentials removed (safe to log).
  [[nodiscard]] virtual std::string Address() const = 0;
  /// A fresh unique key for a child of `parent`; later keys sort after earlier ones.
  /// Empty when `parent` is refused.
  [[nodiscard]] virtual std::string NewKey(const DbPath& parent) = 0;
  /// Replaces the node; a null value removes it.
  virtual void Set(const DbPath& path, nlohmann::json value, DbWriteCallback done = {}) = 0;
  /// Sets every path or none of them.
  virtual void Update(std::vector<std::pair<DbPath, nlohmann::json>> entries, DbWriteCallback done = {}) = 0;
  virtual void Remove(const DbPath& path, DbWriteCallback done = {}) = 0;
  /// Reads once. A refused path or a failed read does not call back.
  virtual void Get(const DbPath& path, DbReadCallback done) = 0;
  virtual void Query(const DbPath& path, const DbQuery& query, DbReadCallback done) = 0;
};

}  // namespace bh
