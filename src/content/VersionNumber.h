#pragma once
// Version numbers as their parts ("1.10.0" -> {1, 10, 0}), compared part by part.
#include <optional>
#include <string>
#include <vector>

namespace bh {

/// Dot-separated decimal parts; nullopt for an empty text or a part that is no number.
[[nodiscard]] std::optional<std::vector<int>> ParseVersionNumber(const std::string& text);
/// -1, 0 or 1; missing trailing parts count as 0 (1.2 equals 1.2.0).
[[nodiscard]] int CompareVersionNumbers(const std::vector<int>& a, const std::vector<int>& b) noexcept;

}  // namespace bh
