#pragma once
// The JSON-tree rules every backend of IJsonDatabase applies the same way: key and value
// order, the leaf form of a stored value, the query's filter, order and cut, and the form of
// fresh keys. The embedded backend and the database server both link this one copy, so they
// answer alike.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/JsonDatabase.h"

namespace bh {

/// Key order: decimal integer keys first (numerically), then the rest by bytes.
[[nodiscard]] bool DbKeyLess(const std::string& a, const std::string& b) noexcept;
/// <0, 0, >0 in the value order: missing (null), false, true, numbers, strings, objects.
[[nodiscard]] int CompareDbValues(const nlohmann::json& a, const nlohmann::json& b);
/// Every key inside the value is valid (a nested key could otherwise address another node).
[[nodiscard]] bool DbValueKeysValid(const nlohmann::json& v);
/// `a` is `b` or one of its ancestors.
[[nodiscard]] bool DbPathIsPrefix(const DbPath& a, const DbPath& b) noexcept;
/// Two entries of one update where one path is a prefix of another (refused), or none.
[[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> OverlappingDbPaths(
    const std::vector<std::pair<DbPath, nlohmann::json>>& entries);

/// The stored form of a path: "/k1/k2" ("" for the root). Since no key holds "/", the
/// subtree of P is the byte range [P + "/", P + "0").
[[nodiscard]] std::string DbLeafPath(const DbPath& path);
/// The leaves of `value` stored at `prefix` (a leaf is a scalar or an array, as JSON text);
/// null and empty objects have none.
void FlattenDbValue(const std::string& prefix, const nlohmann::json& value,
                    std::vector<std::pair<std::string, std::string>>& out);

/// Rebuilds a node from its leaves, given in any order. `Add` takes a leaf's stored path and
/// its JSON text; false when the text does not read.
class DbNodeBuilder {
 public:
  explicit DbNodeBuilder(const DbPath& path) : prefix_(DbLeafPath(path)) { snap_.key = path.empty() ? std::string() : path.back(); }
  bool Add(std::string_view leafPath, std::string_view leafJson);
  /// The snapshot: exists, value, direct children in key order.
  [[nodiscard]] DataSnapshot Finish() &&;

 private:
  std::string prefix_;
  DataSnapshot snap_;
};

/// Children keys of a query with what they are ordered by (null where the child is missing).
struct DbQueryRow {
  std::string key;
  nlohmann::json order;
};
/// Filters by equalTo, orders (value order, ties by key) and cuts by limitToFirst/Last.
void OrderDbQueryRows(std::vector<DbQueryRow>& rows, const DbQuery& query);
/// The order-by child as keys, or an error text ("no child to order by", a bad key, a
/// negative limit); empty error when the query can run.
[[nodiscard]] std::string CheckDbQuery(const DbQuery& query, DbPath& orderBy);
/// The order value of one child: the value at `orderBy` below it, null when missing.
[[nodiscard]] nlohmann::json DbOrderValue(const nlohmann::json& child, const DbPath& orderBy);

/// A fresh key: 8 characters of milliseconds and 12 of a counter, ASCII-ordered base 64,
/// so later keys sort after earlier ones.
[[nodiscard]] std::string FreshDbKey(unsigned long long ms, unsigned long long counter);

}  // namespace bh
