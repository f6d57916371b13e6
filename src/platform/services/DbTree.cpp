/*
 * Applies one set of storage and ordering rules to a JSON tree. A value is flattened into leaves
 * of path and JSON text, and the builder puts such leaves back together into a snapshot with
 * sorted children. For a query, the order-by text is checked and split into keys, those keys find
 * the order value of a child, and the rows made from these are filtered, sorted and cut. Snapshot
 * children and rows with equal order values share the same key order.
 */
#include "platform/services/DbTree.h"

#include <algorithm>

#include "platform/services/DatabasePath.h"

namespace bh {

using nlohmann::json;

namespace {
// At most 18 digits, so the number cannot overflow a long long. A leading zero makes the key plain
// text ("0" is a number, "01" is not), so two different keys never count as the same number.
bool IntKey(const std::string& k, long long& v) noexcept {
  if (k.empty() || k.size() > 18) return false;
  if (k[0] == '-' || (k[0] == '0' && k.size() > 1)) return false;
  v = 0;
  for (char c : k) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

int Rank(const json& v) {
  if (v.is_null()) return 0;
  if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
  if (v.is_number()) return 3;
  if (v.is_string()) return 4;
  return 5;
}

const char* ALPHABET = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// Fills the digits from the right; "-" is the zero digit, so the padding keeps the order. With
// width 8, 65 is 1 * 64 + 1 and gives "------00", because the digit for 1 is "0".
std::string Base64Ordered(unsigned long long v, int width) {
  std::string s(static_cast<std::size_t>(width), '-');
  for (int i = width - 1; i >= 0; --i) {
    s[static_cast<std::size_t>(i)] = ALPHABET[v % 64];
    v /= 64;
  }
  return s;
}
}  // namespace

// "2" comes before "10" as a number, and both come before "a"; by bytes alone "10" would come
// first.
bool DbKeyLess(const std::string& a, const std::string& b) noexcept {
  long long x = 0, y = 0;
  bool ia = IntKey(a, x), ib = IntKey(b, y);
  if (ia && ib) return x < y;
  if (ia != ib) return ia;
  return a < b;
}

int CompareDbValues(const json& a, const json& b) {
  int ra = Rank(a), rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 3) {
    // Compared as integers because a double cannot tell all integers beyond 2^53 apart.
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

bool DbValueKeysValid(const json& v) {
  if (!v.is_object()) return true;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (!IsValidDbKey(it.key()) || !DbValueKeysValid(it.value())) return false;
  return true;
}

bool DbPathIsPrefix(const DbPath& a, const DbPath& b) noexcept {
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The first index is the entry whose path is the prefix, the second the entry at or below it;
// equal paths count as overlapping too.
std::optional<std::pair<std::size_t, std::size_t>> OverlappingDbPaths(const std::vector<std::pair<DbPath, json>>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = 0; j < entries.size(); ++j)
      if (i != j && DbPathIsPrefix(entries[i].first, entries[j].first)) return std::make_pair(i, j);
  return std::nullopt;
}

std::string DbLeafPath(const DbPath& path) {
  std::string s;
  for (const auto& k : path) s += "/" + k;
  return s;
}

// Recurses through objects only, so an array stays one leaf. {"a": 1, "b": {"c": null}} at "/p"
// gives just "/p/a" with "1".
void FlattenDbValue(const std::string& prefix, const json& v, std::vector<std::pair<std::string, std::string>>& out) {
  if (v.is_null()) return;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) FlattenDbValue(prefix + "/" + it.key(), it.value(), out);
    return;
  }
  out.emplace_back(prefix, v.dump());
}

bool DbNodeBuilder::Add(std::string_view leafPath, std::string_view leafJson) {
  json leaf = json::parse(leafJson, nullptr, false);
  if (leaf.is_discarded()) return false;
  // A leaf at the node's own path means the node is itself a scalar or an array, so it becomes the
  // whole value.
  if (leafPath == prefix_) {
    snap_.value = std::move(leaf);
    return true;
  }
  json* at = &snap_.value;
  // The leaf path must start with prefix_; the rest, such as "/a/b", is split into the keys to
  // walk down.
  for (const auto& k : SplitDbPath(leafPath.substr(prefix_.size()))) {
    // A step just created by the lookup below is null and has to become an object before it can
    // hold the next key.
    if (!at->is_object()) *at = json::object();
    at = &(*at)[k];
  }
  *at = std::move(leaf);
  return true;
}

DataSnapshot DbNodeBuilder::Finish() && {
  snap_.exists = !snap_.value.is_null();
  if (snap_.value.is_object()) {
    for (auto it = snap_.value.begin(); it != snap_.value.end(); ++it) snap_.children.emplace_back(it.key(), it.value());
    // The JSON object iterates in its own order, which would put "10" before "2"; callers get the
    // key order of DbKeyLess instead.
    std::stable_sort(snap_.children.begin(), snap_.children.end(),
                     [](const auto& a, const auto& b) { return DbKeyLess(a.first, b.first); });
  }
  return std::move(snap_);
}

std::string CheckDbQuery(const DbQuery& q, DbPath& orderBy) {
  orderBy = SplitDbPath(q.orderByChild);
  if (orderBy.empty()) return "no child to order by";
  for (const auto& k : orderBy)
    if (!IsValidDbKey(k)) return "invalid key in the child to order by";
  if ((q.limitToFirst && *q.limitToFirst < 0) || (q.limitToLast && *q.limitToLast < 0)) return "negative limit";
  return {};
}

json DbOrderValue(const json& child, const DbPath& orderBy) {
  const json* o = &child;
  for (const auto& seg : orderBy) {
    // Tested before the lookup because operator[] on a const object needs the key to be present.
    if (!o->is_object() || !o->contains(seg)) return json();
    o = &(*o)[seg];
  }
  return *o;
}

void OrderDbQueryRows(std::vector<DbQueryRow>& rows, const DbQuery& q) {
  if (q.equalTo)
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const DbQueryRow& r) { return CompareDbValues(r.order, *q.equalTo) != 0; }),
               rows.end());
  std::stable_sort(rows.begin(), rows.end(), [](const DbQueryRow& a, const DbQueryRow& b) {
    int c = CompareDbValues(a.order, b.order);
    return c != 0 ? c < 0 : DbKeyLess(a.key, b.key);
  });
  // Both limits can apply, the first one before the last: with 10 rows, limitToFirst 5 and
  // limitToLast 2 leave the fourth and fifth.
  if (q.limitToFirst && rows.size() > static_cast<std::size_t>(*q.limitToFirst))
    rows.resize(static_cast<std::size_t>(*q.limitToFirst));
  if (q.limitToLast && rows.size() > static_cast<std::size_t>(*q.limitToLast))
    rows.erase(rows.begin(), rows.end() - *q.limitToLast);
}

// The widths are fixed so that comparing text compares the numbers: 8 digits hold 48 bits of time,
// and 12 digits hold 72, more than the whole 64-bit counter.
std::string FreshDbKey(unsigned long long ms, unsigned long long counter) {
  return Base64Ordered(ms, 8) + Base64Ordered(counter, 12);
}

}  // namespace bh
