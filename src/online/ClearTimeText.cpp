/*
 * Converts clear times between seconds and their display text, in both directions.
 */
#include "online/ClearTimeText.h"

#include <charconv>

namespace bh {

std::string ClearTimeToText(int seconds) {
  if (seconds < 0) seconds = 0;
  const int m = seconds / 60, s = seconds % 60;
  // 65 gives m = 1 and s = 5, so "01:05"; 600 gives "010:00", which ClearTimeFromText reads back
  // as 600.
  return "0" + std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::optional<int> ClearTimeFromText(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  int m = 0, s = 0;
  auto a = std::from_chars(text.data(), text.data() + colon, m);
  auto b = std::from_chars(text.data() + colon + 1, text.data() + text.size(), s);
  // Both numbers must use up their whole part, so "01:15x" is refused.
  if (a.ec != std::errc() || a.ptr != text.data() + colon || b.ec != std::errc() || b.ptr != text.data() + text.size())
    return std::nullopt;
  if (m < 0 || s < 0 || s >= 60) return std::nullopt;
  return m * 60 + s;
}

}  // namespace bh
