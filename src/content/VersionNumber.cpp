/*
 * Turns dotted version texts into integer parts and orders two such lists numerically.
 */
#include "content/VersionNumber.h"

#include <charconv>

namespace bh {

std::optional<std::vector<int>> ParseVersionNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<int> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::size_t end = dot == std::string::npos ? text.size() : dot;
    int v = 0;
    auto r = std::from_chars(text.data() + start, text.data() + end, v);
    // A part must be consumed whole, so "1..2", "1.", "1.2b", "-1" and a number too large for int
    // all reject the entire text.
    if (end == start || r.ec != std::errc() || r.ptr != text.data() + end || v < 0) return std::nullopt;
    parts.push_back(v);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

int CompareVersionNumbers(const std::vector<int>& a, const std::vector<int>& b) noexcept {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    // The first difference decides: {1, 10} against {1, 9} gives 1, though as text "1.10" would
    // sort first.
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace bh
